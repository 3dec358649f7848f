// Saves pictures of the stock control and of the plan billing with its chart, for looking
// at the layout (run under Xvfb at 1024x600 and at 1920x1080):
//   shot_stock <folder>
#include "Screenshots.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "common/ui/AppStyle.h"
#include "common/ui/DateField.h"
#include "office/ui/FrmCadEstoque.h"
#include "office/ui/FrmEstoqueVisual.h"
#include "office/ui/FrmFaturamentoConvenio.h"
#include "office/ui/PeriodReportScreen.h"
#include "office/ui/BillingScreenDefinition.h"
#include "session/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    common::style::apply(app);
    const QString folder = screenshotFolder(argc, argv);

    TestDatabase database;
    ScriptedDialogs dialogs;
    session::Session session(database.db(), dialogs);
    data::Db &db = database.db();
    // Only the faturamento right is granted, before setUser and loadRights read it.
    db.exec(u"insert into senhas (usuario, nome, faturamento) values ('ANA', 'ANA', 'S')"_qs);
    session.setUser(u"ANA"_qs, u"ANA"_qs);
    session.loadLaboratory();
    session.loadRights();
    db.exec(u"insert into categoria (descricao) values ('DESCARTÁVEIS')"_qs);
    db.exec(u"insert into categoria (descricao) values ('REAGENTES')"_qs);
    db.exec(u"insert into fornecedor (cod_fornecedor, nome, cidade, uf, contato, tel) "
            "values (1, 'DISTRIBUIDORA LONDRINENSE DE PRODUTOS LABORATORIAIS', 'LONDRINA', 'PR', 'MÁRCIA', '(43)3322-1100')"_qs);
    const char *products[] = {"LUVA DE PROCEDIMENTO M", "SERINGA 5 ML", "TUBO EDTA 4 ML", "REAGENTE GLICOSE",
                              "AGULHA 25X7", "ALGODÃO HIDRÓFILO 500 G", "ÁLCOOL 70%", "TUBO SECO 8 ML"};
    // Eight products, each with stock 3 * i against a minimum of 5, so products 0 and 3 units are
    // under the minimum and the rest above it; only index 3 is filed under REAGENTES.
    for (int i = 0; i < 8; ++i) {
        db.exec(u"insert into estoque (cod_produto, produto, categoria, unidade, estoque, estoque_min, ultimo_preco) "
                "values (:c, :p, :cat, 'CX', :e, 5, 12.5)"_qs,
                {{u"c"_qs, i + 1}, {u"p"_qs, QString::fromUtf8(products[i])},
                 {u"cat"_qs, i == 3 ? u"REAGENTES"_qs : u"DESCARTÁVEIS"_qs}, {u"e"_qs, 3.0 * i}});
        // One purchase entry per product, with the same code, quantity equal to its stock and lot
        // L100 to L107, so the exit screen has a lot to pick.
        db.exec(u"insert into estoque_entrada (codigo, data, cod_produto, produto, cod_fornecedor, fornecedor, lote, "
                "validade, quant, preco_unit) values (:c, '2026-11-10', :c, :p, 1, 'DISTRIBUIDORA', :l, '2027-06-30', :q, 12.5)"_qs,
                {{u"c"_qs, i + 1}, {u"p"_qs, QString::fromUtf8(products[i])}, {u"l"_qs, u"L%1"_qs.arg(100 + i)},
                 {u"q"_qs, 3.0 * i}});
    }
    db.exec(u"insert into convenio (c_conv, nome) values ('01', 'UNIMED')"_qs);
    // Twelve monthly patients from 5 January to 5 December 2026, each with one exam worth 800 +
    // 150 * ((m * 7) % 5): m = 0 gives 800, m = 1 gives 1100, m = 2 gives 1400, m = 3 gives 950, m
    // = 4 gives 1250, then the cycle repeats.
    for (int m = 0; m < 12; ++m) {
        const QString code = u"001-%1"_qs.arg(m + 1, 10, 10, QLatin1Char('0'));
        const QDate day = QDate(2026, 12, 5).addMonths(-m);
        db.exec(u"insert into paciente (codigo_int, nome, d_cadastro, c_conv, d_conv, lab) values (:c, 'X', :d, '01', 'UNIMED', '001')"_qs,
                {{u"c"_qs, code}, {u"d"_qs, day}});
        db.exec(u"insert into resultdia (codigo_int, c_exame, descricao, valor, data, c_conv) values (:c, 'GLI', 'GLICOSE', :v, :d, '01')"_qs,
                {{u"c"_qs, code}, {u"v"_qs, 800.0 + 150 * ((m * 7) % 5)}, {u"d"_qs, day}});
    }

    office::FrmEstoqueVisual stock(session);
    saveScreenshot(stock, folder, u"FrmEstoqueVisual"_qs);
    // Each button is clicked and the screen saved, so the pictures show the window after each
    // click in turn.
    stock.findChild<QPushButton *>(u"btnEntrada"_qs)->click();
    saveScreenshot(stock, folder, u"FrmEstoqueVisual-entrada"_qs);
    stock.findChild<QPushButton *>(u"btnSaida"_qs)->click();
    auto *produto = stock.findChild<QComboBox *>(u"cbSaidaProduto"_qs);
    // Selects a product by its text, then the lot at index 1, so the exit form is filled before
    // its picture.
    produto->setCurrentIndex(produto->findText(u"SERINGA 5 ML"_qs));
    stock.findChild<QComboBox *>(u"cbSaidaLote"_qs)->setCurrentIndex(1);
    saveScreenshot(stock, folder, u"FrmEstoqueVisual-saida"_qs);
    stock.findChild<QPushButton *>(u"btnFornecedores"_qs)->click();
    saveScreenshot(stock, folder, u"FrmEstoqueVisual-fornecedores"_qs);
    stock.findChild<QPushButton *>(u"btnCategoria"_qs)->click();
    saveScreenshot(stock, folder, u"FrmEstoqueVisual-categoria"_qs);
    // Closed before the next screen is built, so no window is left open behind it.
    stock.close();

    office::FrmCadEstoque product(session, 1, 0);
    saveScreenshot(product, folder, u"FrmCadEstoque"_qs);
    product.close();

    office::FrmFaturamentoConvenio billing(session);
    // The period is all of December 2026; a picture is taken before and after a plan is chosen in
    // cbEscolha.
    billing.findChild<DateField *>(u"edDataInicio"_qs)->setText(u"01/12/2026"_qs);
    billing.findChild<DateField *>(u"edDataFinal"_qs)->setText(u"31/12/2026"_qs);
    saveScreenshot(billing, folder, u"MainForm-sem-convenio"_qs);
    auto *plan = billing.findChild<QComboBox *>(u"cbEscolha"_qs);
    plan->setCurrentIndex(plan->findText(u"UNIMED"_qs));
    saveScreenshot(billing, folder, u"MainForm"_qs);
    billing.close();

    // The statistics screen is built from the billing definition of PlanStatistics and saved under
    // its own name.
    office::PeriodReportScreen stats(session, office::billingDefinition(session, office::BillingReports::Report::PlanStatistics));
    saveScreenshot(stats, folder, u"FrmDataConv2"_qs);
    return 0;
}
