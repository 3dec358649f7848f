/*
 * Tests the support-laboratory order writers without a database. SupportLabService::orderText
 * turns an OrderBatch built here into the XML text for one of four laboratories; the text is
 * encoded to Latin-1 and read back with xmlOutline. The batch holds one requisition with fixed
 * patient, doctor and laboratory credentials, a fixed clock and stem, and whatever exam rows each
 * case supplies. The grouping cases filter the outline to a few element names to see how exam rows
 * become requests, samples and exams. The header cases compare the first outline lines element by
 * element, and the declaration cases compare raw text. Accent folding and file-stem formatting are
 * checked by direct calls.
 */
#include "XmlOutline.h"

#include "common/AccentFolding.h"
#include "exchange/SupportLab.h"
#include "exchange/SupportLabService.h"

#include <QTest>

using namespace exchange;

// These declarations let SupportLab and a list of exam rows be stored as QTest data columns, which
// hold their values in QVariant.
Q_DECLARE_METATYPE(exchange::SupportLab)
Q_DECLARE_METATYPE(QList<QVariantMap>)

namespace {

// One fixed instant makes dates, times and stems compare as literal text.
const QDateTime kNow(QDate(2024, 2, 3), QTime(14, 5, 9));

QVariantMap requisition()
{
    // MEDICAMENTOS holds <, & and quotes to show they are escaped and read back intact. The
    // accented patient and doctor names show which writers fold accents and which keep them.
    return {{u"CODIGO_INT"_qs, u"001-0000000001"_qs}, {u"PACIENTE"_qs, u"000100100001"_qs},
            {u"NOME"_qs, u"JOÃO DA CONCEIÇÃO"_qs}, {u"SEXO"_qs, u"M"_qs}, {u"DATA_NASC"_qs, QDate(1980, 6, 15)},
            {u"D_CADASTRO"_qs, QDate(2024, 2, 1)}, {u"HORARIO"_qs, u"09:30"_qs}, {u"CRM"_qs, u"52123"_qs},
            {u"NO_MEDICO"_qs, u"DRA. LÚCIA"_qs}, {u"IDT"_qs, u"123"_qs}, {u"MEDICAMENTOS"_qs, u"<nenhum> & \"outro\""_qs},
            {u"NO_USUARIO"_qs, u"ANA"_qs}};
}

OrderBatch batchOf(const QList<QVariantMap> &exams)
{
    OrderBatch b;
    // One map serves all four writers, each reading its own code and password keys; the & in
    // SENHAALVARO checks escaping inside an attribute.
    b.laboratory = {{u"ALVARO"_qs, u"55"_qs}, {u"SENHAALVARO"_qs, u"k&y"_qs}, {u"DB"_qs, u"D1"_qs}, {u"SENHADB"_qs, u"S1"_qs},
                    {u"PARDINI"_qs, u"P1"_qs}, {u"CAMILO"_qs, u"C1"_qs}, {u"SENHACAMILO"_qs, u"SC"_qs}};
    b.now = kNow;
    // The stem is set by hand to the day-first form fileStem gives for DB and Pardini; the Pardini
    // header copies it into CodLoteLab.
    b.stem = u"ABC03022024140509"_qs;
    b.requisitions.append({requisition(), exams});
    return b;
}

// Each Álvaro code is the exam name prefixed with A, so output codes such as AE1 trace back to
// their row. CURVA defaults to N and AMOSTRA to 1.
QVariantMap alvaro(const QString &exam, const QString &material, const QString &curva = u"N"_qs, int amostra = 1)
{
    return {{u"C_EXAME"_qs, exam}, {u"CODALVARO"_qs, u"A"_qs + exam}, {u"MATALVARO"_qs, material}, {u"CURVA"_qs, curva},
            {u"AMOSTRA"_qs, amostra}};
}

QVariantMap camilo(const QString &exam, const QString &material)
{
    // Each São Camilo code is the exam name prefixed with C, so CE1 traces back to exam E1.
    return {{u"C_EXAME"_qs, exam}, {u"CODCAMILO"_qs, u"C"_qs + exam}, {u"MATCAMILO"_qs, material}};
}

// The lines of an outline that start with one of the element names (at any depth).
QStringList only(const QStringList &outline, const QStringList &names)
{
    QStringList kept;
    for (const QString &line : outline) {
        // Reduces a line to its bare element name: trimmed, then cut before the attribute list and
        // before the " = " of its text, so "    exame(codigo=AE1, ...)" yields exame.
        const QString name = line.trimmed().section(u'(', 0, 0).section(u' ', 0, 0);
        if (names.contains(name))
            kept << line;
    }
    return kept;
}

} // namespace

class TestOrderWriters : public QObject
{
    Q_OBJECT

private slots:
    // How the exam rows of one requisition become requests, samples and exams.
    void grouping_data()
    {
        // Each row gives the laboratory, the exam rows of the single requisition, the element
        // names kept from the outline and the lines expected after filtering.
        QTest::addColumn<SupportLab>("lab");
        QTest::addColumn<QList<QVariantMap>>("exams");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");

        // These three nesting levels are kept, so the outline's indentation shows which exam sits
        // under which sample and which request.
        const QStringList tree{u"solicitacao"_qs, u"amostra"_qs, u"exame"_qs};
        // The request line is the same for every row because the batch holds one requisition; data
        // is D_CADASTRO in day-first form and observacao stays empty.
        const QString req = u"solicitacao(codigo_lis=001-0000000001, codigo_paciente=000100100001, crm=52123, data=01/02/2024, observacao=)"_qs;
        // Rows of the same material share a request and a sample: A, A, B gives identificacao 0001
        // to both A exams and 0002 to B, and id_lis follows the sample, 01001 then 01002.
        QTest::newRow("Álvaro materials A, A, B: two requests, the first with two exams")
            << SupportLab::Alvaro << QList<QVariantMap>{alvaro(u"E1"_qs, u"A"_qs), alvaro(u"E2"_qs, u"A"_qs), alvaro(u"E3"_qs, u"B"_qs)} << tree
            << QStringList{u"    "_qs + req,
                           u"      amostra(material=A, descricao=, identificacao=0001)"_qs,
                           u"        exame(codigo=AE1, id_lis=01001, dados_adicionais=)"_qs,
                           u"        exame(codigo=AE2, id_lis=01001, dados_adicionais=)"_qs,
                           u"    "_qs + req,
                           u"      amostra(material=B, descricao=, identificacao=0002)"_qs,
                           u"        exame(codigo=AE3, id_lis=01002, dados_adicionais=)"_qs};
        // One curve row with AMOSTRA 3 expands into three samples within one request, described
        // Basal, 30 min and 60 min.
        QTest::newRow("Álvaro curve of three points: one request, a sample per point")
            << SupportLab::Alvaro << QList<QVariantMap>{alvaro(u"GTT"_qs, u"SORO"_qs, u"S"_qs, 3)} << tree
            << QStringList{u"    "_qs + req,
                           u"      amostra(material=SORO, descricao=Basal, identificacao=0001)"_qs,
                           u"        exame(codigo=AGTT, id_lis=01001, dados_adicionais=)"_qs,
                           u"      amostra(material=SORO, descricao=30 min, identificacao=0002)"_qs,
                           u"        exame(codigo=AGTT, id_lis=01002, dados_adicionais=)"_qs,
                           u"      amostra(material=SORO, descricao=60 min, identificacao=0003)"_qs,
                           u"        exame(codigo=AGTT, id_lis=01003, dados_adicionais=)"_qs};
        // An empty CURVA keeps the row out of any request, while the patient is still written.
        QTest::newRow("Álvaro rows with CURVA empty: patient only, no request")
            << SupportLab::Alvaro << QList<QVariantMap>{alvaro(u"E1"_qs, u"A"_qs, QString())} << QStringList{u"paciente"_qs, u"solicitacao"_qs}
            << QStringList{u"      paciente(codigo_lis=000100100001, datanasc=1980-06-15, nome=JOÃO DA CONCEIÇÃO, sexo=M)"_qs};
        QTest::newRow("São Camilo materials A, A, B: two requests, the first with two exams")
            << SupportLab::Camilo << QList<QVariantMap>{camilo(u"E1"_qs, u"A"_qs), camilo(u"E2"_qs, u"A"_qs), camilo(u"E3"_qs, u"B"_qs)} << tree
            << QStringList{u"    "_qs + req, u"      amostra(material=A)"_qs, u"        exame(codigo=CE1, id_lis=E1)"_qs,
                           u"        exame(codigo=CE2, id_lis=E2)"_qs, u"    "_qs + req, u"      amostra(material=B)"_qs,
                           u"        exame(codigo=CE3, id_lis=E3)"_qs};
        // With no exam rows São Camilo still writes the request element, whereas Álvaro writes
        // none.
        QTest::newRow("São Camilo requisition without exam rows: the request alone")
            << SupportLab::Camilo << QList<QVariantMap>{} << tree << QStringList{u"    "_qs + req};
        // Only CULB gets a collection region; GLI's DescricaoRegiaoColeta is present but empty,
        // which xmlOutline shows as the bare name.
        QTest::newRow("DB: CULB goes with URINA, GLI with nothing")
            << SupportLab::Db
            << QList<QVariantMap>{{{u"C_EXAME"_qs, u"CULB"_qs}, {u"EXAME_CODDB"_qs, u"URC"_qs}},
                                  {{u"C_EXAME"_qs, u"GLI"_qs}, {u"EXAME_CODDB"_qs, u"GLIC"_qs}}}
            << QStringList{u"CodigoExameDB"_qs, u"DescricaoRegiaoColeta"_qs}
            << QStringList{u"          CodigoExameDB = URC"_qs, u"          DescricaoRegiaoColeta = URINA"_qs,
                           u"          CodigoExameDB = GLIC"_qs, u"          DescricaoRegiaoColeta"_qs};
        // With no exam rows the ct_Pedidos_v1 element is still written, but ListaProcedimento is
        // left out.
        QTest::newRow("DB requisition without exam rows: no procedure list")
            << SupportLab::Db << QList<QVariantMap>{} << QStringList{u"ct_Pedidos_v1"_qs, u"ListaProcedimento"_qs}
            << QStringList{u"    ct_Pedidos_v1"_qs};
        // The suffix |1 is appended even to an empty code.
        QTest::newRow("Pardini: CODPARDINI 123 gives 123|1, an empty one the suffix alone")
            << SupportLab::Pardini
            << QList<QVariantMap>{{{u"EXAME_CODPARDINI"_qs, u"123"_qs}}, {{u"EXAME_CODPARDINI"_qs, QString()}}}
            << QStringList{u"CodExmApoio"_qs} << QStringList{u"        CodExmApoio = 123|1"_qs, u"        CodExmApoio = |1"_qs};
        // Only the URI tube carries complements and the SORO row adds none. Altura is written with
        // an empty value because the row has no height key.
        QTest::newRow("Pardini: tube URI carries four complements, empty values kept")
            << SupportLab::Pardini
            << QList<QVariantMap>{{{u"TUBO"_qs, u"URI"_qs}, {u"TEMPOD"_qs, u"24h"_qs}, {u"VOLUME"_qs, u"1500"_qs}, {u"PESO"_qs, u"70"_qs}},
                                  {{u"TUBO"_qs, u"SORO"_qs}, {u"TEMPOD"_qs, u"2h"_qs}}}
            << QStringList{u"InfoComp"_qs, u"Valor"_qs}
            << QStringList{u"          InfoComp = TempoDiurese"_qs, u"          Valor = 24h"_qs,
                           u"          InfoComp = VolumeDiurese"_qs, u"          Valor = 1500"_qs,
                           u"          InfoComp = Altura"_qs, u"          Valor"_qs,
                           u"          InfoComp = Peso"_qs, u"          Valor = 70"_qs};
    }
    void grouping()
    {
        QFETCH(SupportLab, lab);
        QFETCH(QList<QVariantMap>, exams);
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QString error;
        // The Latin-1 bytes match the ISO-8859-1 that Álvaro and São Camilo declare. DB and
        // Pardini declare nothing but fold their names to plain letters, so their bytes read back
        // the same either way.
        const QStringList outline = xmlOutline(SupportLabService::orderText(lab, batchOf(exams)).toLatin1(), &error);
        // Any parser error means the text is not well-formed, for example an unescaped < or & from
        // MEDICAMENTOS.
        QCOMPARE(error, QString());
        QCOMPARE(only(outline, names), expected);
    }

    // The header and the first records, element for element and attribute for attribute;
    // a value with <, & and quotes is escaped and reads back the same.
    void header_data()
    {
        QTest::addColumn<SupportLab>("lab");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("expected");
        // Álvaro writes its dates year-first, and the & in its key reads back as a plain &; the
        // São Camilo row below writes them day-first.
        QTest::newRow("Álvaro (a requisition without exams: no request)") << SupportLab::Alvaro << 5
                                << QStringList{u"solicitacoes(datahora=2024-02-03 :14:05:09, lis=KESTROVA, operador=ANA, versao=20200819)"_qs,
                                               u"  entidade(chave=k&y, codigo=55)"_qs, u"    pacientes"_qs,
                                               u"      paciente(codigo_lis=000100100001, datanasc=1980-06-15, nome=JOÃO DA CONCEIÇÃO, sexo=M)"_qs};
        QTest::newRow("São Camilo") << SupportLab::Camilo << 4
                                    << QStringList{u"solicitacoes(datahora=03/02/2024 14:05:09, lis=Veruvez, operador=ANA, versao=20070110)"_qs,
                                                   u"  entidade(chave=SC, codigo=C1)"_qs, u"    pacientes"_qs,
                                                   u"      paciente(codigo_lis=000100100001, datanasc=15/06/1980, nome=JOÃO DA CONCEIÇÃO, sexo=M)"_qs};
        // DB folds accents in the doctor and patient names and writes empty elements for data the
        // requisition lacks, such as DataHoraDUM and NumeroCPF.
        QTest::newRow("DB") << SupportLab::Db << 24
                            << QStringList{u"ct_LotePedidos_v1"_qs, u"  NumeroLote = lab"_qs, u"  CodigoApoiado = D1"_qs,
                                           u"  CodigoSenhaIntegracao = S1"_qs, u"  ListaPedidos"_qs, u"    ct_Pedidos_v1"_qs,
                                           u"      NumeroAtendimentoApoiado = 001-0000000001"_qs, u"      CodigoPrioridade = R"_qs,
                                           u"      DescricaoDadosClinicos"_qs, u"      DescricaoMedicamentos = <nenhum> & \"outro\""_qs,
                                           u"      DataHoraDUM"_qs, u"      Altura"_qs, u"      Peso"_qs, u"      ListaSolicitante"_qs,
                                           u"        NomeSolicitante = DRA. LUCIA"_qs, u"        CodigoConselho = CRM"_qs,
                                           u"        CodigoUFConselhoSolicitante = RJ"_qs, u"        CodigoConselhoSolicitante = 52123"_qs,
                                           u"      ListaPacienteApoiado"_qs, u"        RGPacienteApoiado = 123"_qs,
                                           u"        NomePaciente = JOAO DA CONCEICAO"_qs, u"        SexoPaciente = M"_qs,
                                           u"        DataHoraPaciente = 15/06/1980"_qs, u"        NumeroCPF"_qs};
        // Pardini's lot carries the stem as CodLoteLab and the batch time split into DataLote and
        // HoraLote.
        QTest::newRow("Pardini") << SupportLab::Pardini << 15
                                 << QStringList{u"Registro"_qs, u"  ID = 2024"_qs, u"  Protocolo = 2"_qs, u"  Lote"_qs,
                                                u"    CodLab = P1"_qs, u"    CodLoteLab = ABC03022024140509"_qs,
                                                u"    DataLote = 2024-02-03"_qs, u"    HoraLote = 14:05:09"_qs, u"    Pedido"_qs,
                                                u"      CodPedLab = 001-0000000001"_qs, u"      DataPed = 2024-02-01"_qs,
                                                u"      Paciente"_qs, u"        CodPacLab = 000100100001"_qs,
                                                u"        Nome = JOAO DA CONCEICAO"_qs, u"        DataNasc = 1980-06-15"_qs};
    }
    void header()
    {
        QFETCH(SupportLab, lab);
        QFETCH(int, lines);
        QFETCH(QStringList, expected);
        // With no exam rows the header lines come first in the outline, where mid takes them.
        const QStringList outline = xmlOutline(SupportLabService::orderText(lab, batchOf({})).toLatin1());
        QCOMPARE(outline.mid(0, lines), expected);
    }

    // Álvaro and São Camilo start with the declaration and nothing else; DB and Pardini
    // carry none.
    void declaration_data()
    {
        QTest::addColumn<SupportLab>("lab");
        QTest::addColumn<QString>("start");
        // start includes the root's name and the space after it, so any character between the
        // declaration and the root fails the comparison.
        QTest::newRow("Álvaro") << SupportLab::Alvaro << u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><solicitacoes "_qs;
        QTest::newRow("São Camilo") << SupportLab::Camilo << u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><solicitacoes "_qs;
        // DB and Pardini begin directly with the root element.
        QTest::newRow("DB") << SupportLab::Db << u"<ct_LotePedidos_v1><NumeroLote>"_qs;
        QTest::newRow("Pardini") << SupportLab::Pardini << u"<Registro><ID>"_qs;
    }
    void declaration()
    {
        QFETCH(SupportLab, lab);
        QFETCH(QString, start);
        const QString text = SupportLabService::orderText(lab, batchOf({}));
        // Raw text is compared here because xmlOutline never records the declaration.
        QCOMPARE(text.left(start.size()), start);
    }

    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        // Each accented letter maps to its base letter in the same case; è, ñ and ª fall outside
        // the folded set and stay as they are.
        QTest::newRow("every folded letter") << u"àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"_qs << u"aaeouaoaeioucuAAEOUAOAEIOUCU"_qs;
        QTest::newRow("others kept (è, ñ, ª)") << u"JOSÈ Ñ 1ª"_qs << u"JOSÈ Ñ 1ª"_qs;
    }
    void folding()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(common::foldAccents(text), folded);
    }

    void stems_data()
    {
        QTest::addColumn<SupportLab>("lab");
        QTest::addColumn<QString>("stem");
        // Álvaro puts the prefix before the year-first time of kNow, 20240203140509; DB and
        // Pardini put day and month first, 03022024 then 140509.
        QTest::newRow("Álvaro: year first") << SupportLab::Alvaro << u"ABC20240203140509"_qs;
        QTest::newRow("DB: day first") << SupportLab::Db << u"ABC03022024140509"_qs;
        QTest::newRow("Pardini: day first") << SupportLab::Pardini << u"ABC03022024140509"_qs;
    }
    void stems()
    {
        QFETCH(SupportLab, lab);
        QFETCH(QString, stem);
        // fileStem takes only the laboratory, the prefix and the time, so no batch is needed.
        QCOMPARE(fileStem(lab, u"ABC"_qs, kNow), stem);
    }
};

// GUILESS because only text is produced and no widget is built.
QTEST_GUILESS_MAIN(TestOrderWriters)
#include "tst_orderwriters.moc"
