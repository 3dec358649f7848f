// Saves pictures of the catalog's plan, price, professional, company, tube and per-exam
// screens over a few rows, for looking at the layout (run by hand, not a test):
//   shot_catalog <folder>
// Each screen is shown at its own size and at 1024x600; the smallest size its layout
// accepts is printed beside it.
#include "Screenshots.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "catalog/ui/FrmConv.h"
#include "catalog/ui/FrmConvenioVisual.h"
#include "catalog/ui/FrmEmpresaVisual.h"
#include "catalog/ui/FrmEmpresas.h"
#include "catalog/ui/FrmExamesApoio.h"
#include "catalog/ui/FrmExamesPrecos.h"
#include "catalog/ui/FrmMedicoVisual.h"
#include "catalog/ui/FrmMedicos.h"
#include "catalog/ui/FrmTabelas.h"
#include "catalog/ui/FrmTubo.h"
#include "common/ui/AppStyle.h"
#include "session/Session.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Takes ownership of screen: saves one PNG at the screen's own size and one at 1024x600, then
// deletes it.
void save(QDialog *screen, const QString &folder)
{
    // Skipping the 9 characters of the namespace prefix turns catalog::FrmTubo into FrmTubo.
    const QString name = QString::fromLatin1(screen->metaObject()->className() + 9); // without "catalog::"
    // The list is built before the first resize, so its first entry is the size the screen had
    // when it was created.
    for (const QSize size : {screen->size(), QSize(1024, 600)}) {
        screen->resize(size);
        screen->show();
        // Processing events lets the resize, layout and painting settle before grab(), so the
        // picture shows the new size.
        QApplication::processEvents();
        // The file name joins the class name and the size, e.g. FrmTubo-1024x600.png in the given
        // folder.
        const QString path = QDir(folder).filePath(u"%1-%2x%3.png"_s.arg(name).arg(size.width()).arg(size.height()));
        // A file that cannot be written ends the whole run, since the pictures are its only
        // output.
        if (!screen->grab().save(path))
            qFatal("could not write %s", qPrintable(path));
        // minimumSizeHint is printed beside each picture, so the layout's smallest accepted size
        // can be compared with the sizes shot.
        qInfo("%s (smallest %dx%d)", qPrintable(path), screen->minimumSizeHint().width(),
              screen->minimumSizeHint().height());
    }
    delete screen;
}

// Fills the test database with a few linked rows, so each screen has something to show: price
// tables, plans that use them, a contact, council, professionals, companies, tubes and exams that
// name those tubes and tables.
void fill(data::Db &db)
{
    const QStringList sql{
        u"update laborato set codnet = 'L138'"_s,
        u"update codigos set empresa = 12"_s,
        u"insert into tabpreco (c_tab, descricao, tabtiss) values ('AMB92', 'AMB 92', '01')"_s,
        u"insert into tabpreco (c_tab, descricao, tabtiss) values ('CBHPM', 'CBHPM 5ª EDIÇÃO', '06')"_s,
        u"insert into convenio (c_conv, nome, razao, c_tab, v_us, fatura, codigo_operadora, registro_ans, no_cidade, co_uf) "
        "values ('001', 'PARTICULAR', 'PACIENTE PARTICULAR', 'AMB92', 1, 'N', '', '', 'CAMPINAS', 'SP')"_s,
        u"insert into convenio (c_conv, nome, razao, c_tab, v_us, fatura, codigo_operadora, registro_ans, no_cidade, co_uf) "
        "values ('002', 'UNIMED CAMPINAS', 'UNIMED CAMPINAS COOPERATIVA DE TRABALHO MÉDICO', 'CBHPM', 0.52, 'S', "
        "'004512', '335690', 'CAMPINAS', 'SP')"_s,
        u"insert into convenio (c_conv, nome, razao, c_tab, v_us, fatura) values ('003', 'BRADESCO SAÚDE', "
        "'BRADESCO SAÚDE S.A.', 'CBHPM', 0.61, 'S')"_s,
        u"insert into contato (c_conv, nome, setor, func, tel1, e_mail) values ('002', 'MARIA DAS GRAÇAS', "
        "'FATURAMENTO', 'ANALISTA', '(019)99876-5432', 'maria@unimed.example')"_s,
        u"insert into tb_conselho_prof (cd_conselho_prof, ds_conselho_prof) values ('CRM', 'CONSELHO REGIONAL DE MEDICINA')"_s,
        u"insert into medico (c_medi, nome, conselho_nome, conselho_uf, no_fone, email) values ('52341', "
        "'ANA PAULA SOUZA', 'CRM', 'SP', '(19)99123-4567', 'ana@clinica.example')"_s,
        u"insert into medico (c_medi, nome, conselho_nome, conselho_uf) values ('11872', 'JOÃO CARLOS LIMA', 'CRM', 'SP')"_s,
        u"insert into empresa (codigo, nome, telefone, endereco) values ('L138010', 'METALÚRGICA CAMPINAS LTDA', "
        "'(19)3232-1000', 'AV. JOHN BOYD DUNLOP, 1000')"_s,
        u"insert into empresa (codigo, nome) values ('L138011', 'HOSPITAL SÃO LUCAS')"_s,
        u"insert into tubos (codigo, descricao, codnr) values ('EDTA', 'TAMPA ROXA - EDTA', 1)"_s,
        u"insert into tubos (codigo, descricao, codnr) values ('SEC', 'TAMPA AMARELA - GEL SEPARADOR', 2)"_s,
        u"insert into tubos (codigo, descricao, codnr) values ('URI', 'FRASCO DE URINA', 3)"_s,
        u"insert into exame (c_exame, nome, material, volume, tab1, ch1, tab2, ch2, interfc, amostra, tubo, alvaro, db, "
        "pardini, camilo) values ('GLI', 'GLICOSE', 'SORO', '1 ML', 'AMB92', 15, 'CBHPM', 18.5, 'S', 1, 'SEC', 'NÃO', "
        "'SIM', 'NÃO', '')"_s,
        u"insert into exame (c_exame, nome, material, volume, tab1, ch1, interfc, amostra, tubo, alvaro, db, pardini, "
        "camilo) values ('HEM', 'HEMOGRAMA COMPLETO', 'SANGUE TOTAL', '4 ML', 'AMB92', 30, 'S', 1, 'EDTA', 'SIM', "
        "'NÃO', 'NÃO', 'NÃO')"_s,
        u"insert into exame (c_exame, nome, material, tab1, ch1, amostra, tubo) values ('URI', 'URINA TIPO I', "
        "'URINA', 'AMB92', 12, 1, 'URI')"_s,
    };
    // Statements run in list order, so the price tables and tubes exist before the plans and exams
    // that refer to them by code.
    for (const QString &s : sql)
        db.exec(s);
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before the style is applied or any widget is created.
    QApplication app(argc, argv);
    common::style::apply(app);
    // The output folder comes from the command line, as shown in the usage line above.
    const QString folder = screenshotFolder(argc, argv);
    TestDatabase fixture;
    fill(fixture.db());
    ScriptedDialogs dialogs;
    // fill runs before loadLaboratory, so the laboratory row is already updated when the session
    // loads it.
    session::Session session(fixture.db(), dialogs);
    session.loadLaboratory();

    save(new catalog::FrmConvenioVisual(session), folder);
    // The editing screen gets the database id of a row inserted by fill, looked up by its code
    // '002'.
    save(new catalog::FrmConv(session, int(fixture.db().scalarInt(u"select id from convenio where c_conv = '002'"_s)),
                              QString()),
         folder);
    save(new catalog::FrmTabelas(session), folder);
    save(new catalog::FrmExamesPrecos(session), folder);
    save(new catalog::FrmMedicoVisual(session), folder);
    // The professional screen is given the id of the row with code '52341', looked up the same
    // way.
    save(new catalog::FrmMedicos(session, int(fixture.db().scalarInt(u"select id from medico where c_medi = '52341'"_s))),
         folder);
    save(new catalog::FrmEmpresaVisual(session), folder);
    save(new catalog::FrmEmpresas(session, 0), folder);
    save(new catalog::FrmTubo(session), folder);
    save(new catalog::FrmExamesInterfc(session), folder);
    // This screen is shown first so that its children exist; then the first grid row is selected
    // and the edit button clicked, and its pictures are taken after that click.
    auto *apoio = new catalog::FrmExamesApoio(session);
    apoio->show();
    apoio->findChild<QTableView *>(u"grid"_s)->selectRow(0);
    apoio->findChild<QPushButton *>(u"btnEditar"_s)->click();
    save(apoio, folder);
    return 0;
}
