#include "reception/RepetitionService.h"

#include "reception/PostNumbers.h"
#include "reception/RequisitionStore.h"

#include "common/AgeText.h"
#include "common/ReceptionCodes.h"
#include "common/UserError.h"
#include "data/Db.h"
#include "data/RequisitionWrite.h"
#include "session/Session.h"

namespace reception {

namespace {

// What a new visit takes from the patient's newest requisition.
const QStringList kPatientColumns = {
    u"LAB"_qs, u"NOME"_qs, u"SEXO"_qs, u"DATA_NASC"_qs, u"TRANSP"_qs, u"T_EXAME"_qs, u"EMAIL"_qs, u"FONE"_qs,
    u"FONE1"_qs, u"FONE2"_qs, u"C_CONV"_qs, u"D_CONV"_qs, u"TITULAR"_qs, u"SENHA"_qs, u"LABNET"_qs, u"CODNET"_qs,
    u"MATRICULA"_qs, u"ENDERECO"_qs, u"BAIRRO"_qs, u"CIDADE"_qs, u"UF"_qs, u"CEP"_qs, u"IDT"_qs, u"FATURADO"_qs,
    u"PACIENTE"_qs, u"CRM"_qs, u"NO_MEDICO"_qs, u"ENTREGA"_qs, u"LABPARDINI"_qs, u"LABALVARO"_qs, u"LABDB"_qs,
    u"LABCAMILO"_qs, u"INTERFC"_qs, u"PRECO"_qs, u"US"_qs};

// What an ordered exam carries over; results, release and print marks start empty.
const QStringList kExamColumns = {
    u"PACIENTE"_qs, u"LAB"_qs, u"C_SECAO"_qs, u"C_EXAME"_qs, u"DESCRICAO"_qs, u"VALOR"_qs, u"C_CONV"_qs, u"US"_qs,
    u"C_MEDICO"_qs, u"CAMPO4"_qs, u"LONGO"_qs, u"TABELA"_qs, u"QUANTIDADE"_qs, u"QUANTIDADE_AUTORIZ"_qs,
    u"TABTISS"_qs, u"TRANSP"_qs, u"PARDINI"_qs, u"ALVARO"_qs, u"DB"_qs, u"INTERFC"_qs, u"MATERIAL"_qs, u"AMOSTRA"_qs,
    u"TUBO"_qs, u"CAMILO"_qs, u"CODCAMILO"_qs, u"CODPARDINI"_qs, u"CODALVARO"_qs, u"CODDB"_qs, u"MATPARDINI"_qs,
    u"MATALVARO"_qs, u"MATDB"_qs, u"MATCAMILO"_qs, u"CODIGO_PROC"_qs};

// A result line's definition, without its values.
const QStringList kLineColumns = {u"PACIENTE"_qs, u"LAB"_qs, u"C_EXAME"_qs, u"CONTROLE"_qs, u"EXTENSO"_qs,
                                  u"UNIDADE"_qs, u"TEXTO"_qs, u"NORMAL"_qs, u"LIM"_qs, u"LSM"_qs, u"APARECE"_qs,
                                  u"ORDEM"_qs, u"TIPO"_qs, u"VARIAVEL"_qs, u"FORMULA"_qs, u"ALVARO"_qs,
                                  u"CAMILO"_qs, u"DB"_qs, u"PARDINI"_qs, u"CODNET"_qs};

Record copyOf(const data::Rows &rows, int row, const QStringList &columns)
{
    Record record;
    for (const QString &column : columns)
        record.insert(column, rows.value(row, column));
    return record;
}

} // namespace

QString RepetitionService::repeat(const QString &codigoInt, const QDate &today, const QTime &now)
{
    m_session.requireRight(QStringLiteral("CADASTRO"));
    QString newCode;
    // The chosen requisition is locked while its exams and lines are copied: deleted or
    // changed on another workstation, it is copied whole as it was or as it is now.
    data::RequisitionWrite::run(m_session.db(), codigoInt, [&](data::RequisitionWrite &w) {
        data::Transaction &tx = w.tx();
        RequisitionStore store(tx);
        const Record &chosen = w.row();
        // A requisition without a patient number is its own source.
        Record source = store.newestOfPatient(chosen.value(u"PACIENTE"_qs).toString());
        if (source.isEmpty())
            source = chosen;
        const QString post = chosen.value(u"LAB"_qs).toString();
        const qint64 number = drawPostNumber(tx, post);
        newCode = common::requisitionCode(post, number);

        Record record;
        for (const QString &column : kPatientColumns)
            record.insert(column, source.value(column));
        // The post whose counter gave the code is the chosen requisition's.
        record.insert(u"LAB"_qs, post);
        record.insert(u"D_CADASTRO"_qs, today);
        record.insert(u"HORARIO"_qs, now.toString(u"HH:mm"_qs));
        record.insert(u"CODIGO_INT"_qs, newCode);
        record.insert(u"C_PACIENTE"_qs, common::requisitionNumber(number));
        record.insert(u"IDADE"_qs, common::ageText(source.value(u"DATA_NASC"_qs).toDate(), today));
        record.insert(u"NO_USUARIO"_qs, m_session.usuario());
        for (const char *column : {"ENVPARDINI", "ENVALVARO", "ENVDB", "ENVCAMILO"})
            record.insert(QString::fromLatin1(column), u"NÃO"_qs);
        for (const char *column : {"SINAL", "DESCONTO", "ACRESC", "SALDO"})
            record.insert(QString::fromLatin1(column), 0.0);
        store.insert(record);

        const data::Params old{{u"vcod"_qs, codigoInt}};
        const data::Rows exams = tx.query(u"select * from resultdia where codigo_int = :vcod order by id"_qs, old);
        for (int i = 0; i < exams.size(); ++i) {
            Record exam = copyOf(exams, i, kExamColumns);
            exam.insert(u"CODIGO_INT"_qs, newCode);
            exam.insert(u"DATA"_qs, today);
            insertRecord(tx, u"resultdia"_qs, exam);
        }
        // Each line keeps its number within its exam: (C_EXAME, CONTROLE) names the
        // definition line it came from.
        const data::Rows lines =
            tx.query(u"select * from result where codigo_int = :vcod order by c_exame, controle, id"_qs, old);
        for (int i = 0; i < lines.size(); ++i) {
            Record line = copyOf(lines, i, kLineColumns);
            line.insert(u"CODIGO_INT"_qs, newCode);
            line.insert(u"DATA"_qs, today);
            insertRecord(tx, u"result"_qs, line);
        }
        // The totals are those of the exams copied, whichever visit the patient's data came from.
        data::RequisitionWrite::recomputeTotals(tx, newCode);
    });
    return newCode;
}

} // namespace reception
