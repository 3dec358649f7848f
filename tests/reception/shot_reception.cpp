// Saves pictures of the reception's screens at the size of the display they run on, for
// looking at the layout (run under Xvfb at 1366x768 and at 1024x600):
//   shot_reception <folder>
// Each screen is shown as it opens, fitted to the display when larger; its minimum size
// is printed so that a screen that cannot fit is seen at once.
#include "ReceptionFixture.h"
#include "Screenshots.h"

#include "reception/ui/CaixaBoxes.h"
#include "reception/ui/ExamsBox.h"
#include "reception/ui/FrmPedidos.h"
#include "reception/ui/FrmCadastro.h"
#include "reception/ui/FrmCadastroVisual.h"
#include "reception/ui/FrmDeletaRequisicao.h"
#include "reception/ui/FrmListaClientes.h"
#include "reception/ui/FrmListaPromi.h"
#include "reception/ui/FrmPromissoria.h"
#include "reception/ui/Pickers.h"
#include "reception/ui/QuickRegistrations.h"

#include "common/ui/AppStyle.h"
#include "session/ui/ScreenRegistry.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTableView>

namespace {

// Hides each screen once its picture is taken, so it does not stay open while the next one is
// shown.
void save(QWidget &widget, const QString &folder, const QString &name)
{
    saveScreenshot(widget, folder, name);
    widget.hide();
}

} // namespace

int main(int argc, char *argv[])
{
    // The application and its style must exist before any screen is built.
    QApplication app(argc, argv);
    common::style::apply(app);
    const QString folder = screenshotFolder(argc, argv);

    ReceptionFixture f;
    // Two plans, one with fatura 'N' and one with 'S'.
    f.db().exec(u"insert into convenio (c_conv, nome, fatura) values ('001', 'PARTICULAR', 'N')"_qs);
    f.db().exec(u"insert into convenio (c_conv, nome, fatura) values ('002', 'UNIMED', 'S')"_qs);
    f.db().exec(u"insert into medico (c_medi, nome) values ('12345', 'DRA. ANA PAULA SOUZA')"_qs);
    const char *names[] = {"MARIA DA CONCEIÇÃO SILVA", "JOSÉ ANTÔNIO PEREIRA", "ANA BEATRIZ LIMA", "JOÃO CARLOS SOUZA",
                           "FRANCISCA DAS CHAGAS OLIVEIRA"};
    // Forty requisitions, 001-0000000001 to 001-0000000040, dated nine days apart going back from
    // 2025-03-01; patients and names repeat every five, plans alternate, and every third one (i a
    // multiple of 3) is unpaid.
    for (int i = 0; i < 40; ++i)
        f.addRequisition(u"001-%1"_qs.arg(i + 1, 10, 10, QLatin1Char('0')), u"0001X%1"_qs.arg(i % 5 + 1, 5, 10, QLatin1Char('0')),
                         QDate(2025, 3, 1).addDays(-i * 9),
                         {{u"NOME"_qs, QString::fromUtf8(names[i % 5])},
                          {u"D_CONV"_qs, i % 2 ? u"UNIMED"_qs : u"PARTICULAR"_qs},
                          {u"PAGO"_qs, i % 3 ? u"SIM"_qs : u"NÃO"_qs},
                          {u"TRANSP"_qs, u"NÃO"_qs},
                          {u"ENVALVARO"_qs, u"NÃO"_qs}});
    // Only the first requisition gets exams: GLI with one result line and HEM with three.
    f.addExam(u"001-0000000001"_qs, u"GLI"_qs, 1);
    f.addExam(u"001-0000000001"_qs, u"HEM"_qs, 3);

    reception::FrmCadastroVisual list(f.session);
    list.show();
    // A selected row is set so the list's picture shows one highlighted.
    list.findChild<QTableView *>(u"gridRequisicoes"_qs)->selectRow(3);
    save(list, folder, u"frmcadastrovisual"_qs);

    reception::RegistrationService service(f.session);
    // The new-person form, followed by the edit and list forms over two of the requisitions added
    // above.
    reception::FrmCadastro incluir(f.session, reception::RegistrationKind::Incluir, service.prepareNewPerson(false));
    save(incluir, folder, u"frmcadastroincluir"_qs);
    reception::FrmCadastro editar(f.session, reception::RegistrationKind::Editar, service.read(u"001-0000000001"_qs));
    save(editar, folder, u"frmcadastroeditar"_qs);
    reception::FrmCadastro lista(f.session, reception::RegistrationKind::Lista, service.read(u"001-0000000002"_qs));
    save(lista, folder, u"frmcadastrolista"_qs);

    reception::FrmPegaconv plans(f.session, u"FrmPegaconvIncluir"_qs);
    save(plans, folder, u"frmpegaconv"_qs);
    reception::FrmPegamedico doctors(f.session, u"FrmPegamedico"_qs);
    save(doctors, folder, u"frmpegamedico"_qs);
    reception::FrmListaClientes clients(f.session);
    save(clients, folder, u"frmlistaclientes"_qs);
    reception::FrmListaClientesTodos all(f.session);
    save(all, folder, u"frmlistaclientestodos"_qs);
    reception::FrmMedico2 medico(f.session);
    save(medico, folder, u"frmmedico2"_qs);
    reception::FrmConv2 conv(f.session);
    save(conv, folder, u"frmconv2"_qs);
    reception::FrmDeletaRequisicao deletion(f.session, u"001-0000000001"_qs);
    save(deletion, folder, u"frmdeletarequisicao"_qs);
    // The exam box shows C_EXAME and DESCRICAO under the headings COD and DESCRIÇÃO, filled with
    // the first requisition's exams.
    reception::ExamsBox box(u"Repetir Requisição de Paciente"_qs, u"MARIA DA CONCEIÇÃO SILVA"_qs,
                            {{u"C_EXAME"_qs, u"COD"_qs}, {u"DESCRICAO"_qs, u"DESCRIÇÃO"_qs}},
                            reception::RequisitionStore(f.db()).exams(u"001-0000000001"_qs), u"Repetir"_qs);
    save(box, folder, u"boxrepetir"_qs);

    const QString account = u"001-0000000001"_qs;
    // Sets a balance that adds up: 100 − 10 discount − 50 deposit leaves 40.
    f.db().exec(u"update paciente set preco = 100, desconto = 10, sinal = 50, saldo = 40, pago = 'NÃO' where codigo_int = :c"_qs,
                {{u"c"_qs, account}});
    reception::FrmPedidos ordering(f.session, u"FrmPedidos"_qs, account);
    save(ordering, folder, u"frmpedidos-caixa"_qs);
    reception::CaixaObsBox billing(f.session, account, reception::CaixaObsBox::Kind::Billing);
    save(billing, folder, u"frmcaixafaturamento"_qs);
    // Given the same 40 left to pay, while the discount box below is given the full 100.
    reception::CaixaAcertoBox acerto(f.session, account, 40);
    save(acerto, folder, u"frmcaixaacerto"_qs);
    reception::CaixaDescontoBox desconto(f.session, account, 100);
    save(desconto, folder, u"frmcaixadesconto"_qs);
    reception::FrmPromissoria note(f.session, account);
    save(note, folder, u"frmpromissoria"_qs);
    // Twelve promissory notes, ids 1 to 12, all for the same account; because i starts at 1, the
    // names cycle from the second entry of the list.
    for (int i = 1; i <= 12; ++i)
        f.db().exec(u"insert into promissoria (id, codigoint, paciente, nome, valor, vencimento, data) "
                    "values (:n, :c, '0001X00001', :nome, '150,00', '2026-03-05', '13/12/2026')"_qs,
                    {{u"n"_qs, i}, {u"c"_qs, account}, {u"nome"_qs, QString::fromUtf8(names[i % 5])}});
    reception::FrmListaPromi notes(f.session);
    save(notes, folder, u"frmlistapromi"_qs);
    // The application's event loop is never entered; the pictures are taken while the screens are
    // built.
    return 0;
}
