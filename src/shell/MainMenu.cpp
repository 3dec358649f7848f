/*
 * Holds the main screen's icon tiles and menu-panel groups as static lists, built on first use and
 * kept in display order. Three helpers shorten the entries. screen() makes an OpenScreen target
 * from a screen name and an optional SENHAS right. action() makes a target for the other actions,
 * with no screen or right. tile() gives a tile the same target for its icon and its caption.
 * Entries written out in full are the ones whose caption target differs from their icon's.
 */
#include "shell/MainMenu.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Both names come from Latin-1 literals. Leaving right at "" gives an empty right, so no SENHAS
// column is checked before opening.
MenuTarget screen(const char *name, const char *right = "")
{
    return {MenuAction::OpenScreen, QString::fromLatin1(name), QString::fromLatin1(right)};
}

// Used only for the non-screen actions; screen and right stay empty.
MenuTarget action(MenuAction what)
{
    return {what, {}, {}};
}

// The hint and caption arrive as QStrings because they carry accented text. The target is copied
// into both icon and label.
MenuTile tile(const char *name, const QString &hint, const QString &caption, const MenuTarget &target)
{
    return {QString::fromLatin1(name), hint, caption, target, target};
}

} // namespace

const QList<MenuTile> &MainMenu::tiles()
{
    // Fourteen tiles, shown in this order. The function-local static is initialised once, on the
    // first call. The same screen may sit under different rights in different places: the
    // Interfaceamento tile opens FrmInterface with MAPAS.
    static const QList<MenuTile> list = {
        tile("Requisicoes", u"Cadastro de Requisições"_s, u"Cadastro de Requisições"_s,
             screen("FrmCadastroVisual", "CADASTRO")),
        tile("Orcamento", u"Orçamento"_s, u"Orçamento"_s, screen("FrmOrcamVisual", "ORCAMENTO")),
        tile("Agendamentos", u"Agendamentos"_s, u"Agendamentos"_s, screen("FrmAgendaVisual")),
        tile("Caixa", u"Caixa"_s, u"Caixa"_s, screen("FrmCaixa", "CAIXA")),
        tile("Laudos", u"Lançamento e impressão de laudos"_s, u"Lançamento e Impressão de Laudos"_s,
             screen("FrmResultdia", "RESULTADO")),
        {u"Internet"_s, u"Internet"_s, u"Internet"_s, screen("FrmInternet", "INTERNET"),
         screen("FrmMapa", "MAPAS")},
        tile("Mapas", u"Mapas"_s, u"Mapas"_s, screen("FrmMapa", "MAPAS")),
        tile("Exames", u"Cadastro de exames"_s, u"Cadastro de Exames"_s, screen("FrmExamesVisual", "EXAMES")),
        tile("Postos", u"Postos de coleta"_s, u"Postos de Coleta"_s, screen("FrmTrabPosto", "POSTOS")),
        tile("Interfaceamento", u"Interfaceamento"_s, u"Interfaceamento"_s, screen("FrmInterface", "MAPAS")),
        tile("Apoio", u"Laboratório Apoio"_s, u"Lab Apoio"_s, screen("FrmApoioLab", "RESULTADO")),
        {u"Impressao"_s, u"Impressão"_s, u"Impressão"_s, screen("FrmPrint"), screen("FrmApoioLab", "RESULTADO")},
        tile("Configuracoes", u"Configurações"_s, u"Configurações"_s, screen("Frmconfig", "CONFIGURACAO")),
        tile("Backup", u"Backup de dados"_s, u"Backup de Dados"_s, screen("FrmBackup")),
    };
    // The reference stays valid for the life of the program.
    return list;
}

const QList<MenuGroup> &MainMenu::groups()
{
    // Four groups with 12, 11, 10 and 5 items, titled "grp" + name, with buttons "mnu" + item
    // name. The same screen can carry different rights: FrmExamesVisual is checked by EXAMES under
    // Exames but by LOGS under Precos. Update and two stock reports use action() rather than a
    // screen.
    static const QList<MenuGroup> list = {
        {u"Cadastros"_s,
         u"Cadastros"_s,
         {
             {u"Requisicoes"_s, u"Requisições"_s, screen("FrmCadastroVisual", "CADASTRO")},
             {u"Agenda"_s, u"Agenda para coleta"_s, screen("FrmAgendaVisual")},
             {u"Orcamentos"_s, u"Orçamentos"_s, screen("FrmOrcamVisual", "ORCAMENTO")},
             {u"Exames"_s, u"Cadastro de exames"_s, screen("FrmExamesVisual", "EXAMES")},
             {u"Grupos"_s, u"Cadastro de grupos de exames"_s, screen("FrmExamesGrupoVisual", "EXAMES")},
             {u"Convenios"_s, u"Convênios"_s, screen("FrmConvenioVisual", "CONVENIO")},
             {u"Tabelas"_s, u"Tabelas"_s, screen("FrmTabelas")},
             {u"Profissionais"_s, u"Profissionais solicitantes"_s, screen("FrmMedicoVisual", "PROFISSIONAIS")},
             {u"Empresas"_s, u"Empresas"_s, screen("FrmEmpresaVisual", "CADASTRO")},
             {u"Clientes"_s, u"Relação de clientes"_s, screen("FrmListaClientesTodos", "CADASTRO")},
             {u"Tubos"_s, u"Cadastro Tubos"_s, screen("FrmTubo")},
             {u"Abreviaturas"_s, u"Abreviatura de resultados"_s, screen("FrmIncAbrev")},
         }},
        {u"Ferramentas"_s,
         u"Configurações e ferramentas"_s,
         {
             {u"Configuracoes"_s, u"Configurações"_s, screen("Frmconfig", "CONFIGURACAO")},
             {u"Senhas"_s, u"Senhas"_s, screen("FrmSenhas", "SENHAS")},
             {u"BancoDados"_s, u"Banco de dados"_s, screen("frmCaminhoBanco", "CONFIGURACAO")},
             {u"Backup"_s, u"Backup dos dados"_s, screen("FrmBackup")},
             {u"Logs"_s, u"Controle de Logs"_s, screen("FrmLogs", "LOGS")},
             {u"Apoio"_s, u"Laboratório de apoio"_s, screen("FrmApoioLab", "RESULTADO")},
             {u"Postos"_s, u"Postos de coleta"_s, screen("FrmTrabPosto", "POSTOS")},
             {u"Internet"_s, u"Laudos na Internet"_s, screen("FrmInternet", "INTERNET")},
             {u"ResultadosExames"_s, u"Lançar resultados por exames"_s, screen("FrmResultdiaEx", "RESULTADO")},
             {u"Editor"_s, u"Editor de Laudos"_s, screen("FrmEditar")},
             {u"Update"_s, u"Update Kestrova"_s, action(MenuAction::ShowUpdateBox)},
         }},
        {u"Faturamento"_s,
         u"Faturamento e Relatórios"_s,
         {
             {u"FatConvenio"_s, u"Faturamento por Convênio"_s, screen("MainForm", "FATURAMENTO")},
             {u"FatGeral"_s, u"Faturamento Geral"_s, screen("FrmDataConv1", "FATURAMENTO")},
             {u"FatPosto"_s, u"Faturamento por Posto"_s, screen("MainForm1", "FATURAMENTO")},
             {u"EstConvenio"_s, u"Estatística por Convênio"_s, screen("FrmDataConv2", "FATURAMENTO")},
             {u"EstExameConv"_s, u"Estatística Exames X Convênios"_s, screen("FrmEstExameConv", "FATURAMENTO")},
             {u"EstExameMed"_s, u"Estatística Exames X Médicos"_s, screen("FrmEstExameMed", "FATURAMENTO")},
             {u"EstPac"_s, u"Estatística Paciente x Dia"_s, screen("FrmEstPac", "FATURAMENTO")},
             {u"EstExame"_s, u"Estatística por Exames / Posto"_s, screen("FrmEstExame", "FATURAMENTO")},
             {u"Precos"_s, u"Listagem de Preços"_s, screen("FrmExamesVisual", "LOGS")},
             {u"Promissorias"_s, u"Listagem de Promissórias"_s, screen("FrmListaPromi", "FATURAMENTO")},
         }},
        {u"Estoque"_s,
         u"Relatórios do estoque"_s,
         {
             {u"ControleEstoque"_s, u"Controle de Estoque"_s, screen("FrmEstoqueVisual", "FATURAMENTO")},
             {u"RelEstoque"_s, u"Relatório de Estoque"_s, action(MenuAction::StockReport)},
             {u"RelEntradas"_s, u"Relatório de Estoque - Entradas"_s, screen("FrmEstEntrada")},
             {u"RelSaidas"_s, u"Relatório de Estoque - Saídas"_s, screen("FrmEstSaida")},
             {u"RelEstoqueMin"_s, u"Relatório de Estoque Mínimo"_s, action(MenuAction::MinimumStockReport)},
         }},
    };
    // Like tiles(), built once and returned by reference for the whole run.
    return list;
}

} // namespace shell
