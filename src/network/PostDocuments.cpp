/*
 * Writes and reads the XML documents that a collection post and the central laboratory exchange.
 * Each record is a flat set of leaf elements, mapped to database columns by one of the three field
 * lists; the field's kind decides how exchangeText renders its value on the way out. The writers
 * query the database code by code and stream through XmlLatin1Writer, throwing when the writer
 * reports a failure. The readers parse the whole file first, then check the root, the XML and
 * every record's code, so a caller gets either the complete list or a TextError.
 */
#include "network/PostDocuments.h"

#include "common/UserError.h"
#include "data/Executor.h"
#include "network/XmlLatin1Writer.h"

#include <QFile>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace network::PostDocuments {

namespace {

using F = ExchangeField;

// Emits one element per field, in list order, so the document's element order follows the field
// list rather than the row's columns.
void writeRecord(XmlLatin1Writer &xml, const data::Rows &rows, int row, const QList<ExchangeField> &fields)
{
    for (const ExchangeField &f : fields)
        xml.element(f.element, exchangeText(rows.value(row, QLatin1String(f.column)), f.kind));
}

void writeHeader(XmlLatin1Writer &xml, const QDateTime &now)
{
    xml.element("data", now.date().toString(u"dd/MM/yyyy"_s));
    xml.element("hora", now.time().toString(u"hh:mm:ss"_s));
}

// Reads the leaf elements of the record whose start tag was just read, and the nested
// records named nestedName through readNested.
ExchangeRecord readRecord(QXmlStreamReader &xml, const QString &nestedName,
                          const std::function<void(QXmlStreamReader &)> &readNested = {})
{
    ExchangeRecord record;
    // readNextStartElement returns false at the record's own end tag, so the loop stops there and
    // leaves the reader ready for the caller's next sibling.
    while (xml.readNextStartElement()) {
        // A child named nestedName is handed to readNested, which must consume it through its end
        // tag; without a callback it is read as a leaf like any other.
        if (!nestedName.isEmpty() && xml.name() == nestedName && readNested)
            readNested(xml);
        else
            record.insert(xml.name().toString(), xml.readElementText());
    }
    return record;
}

QFile &openDocument(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw common::TextError(u"Arquivo não encontrado: %1"_s.arg(file.fileName()));
    return file;
}

void checkEnd(QXmlStreamReader &xml, const QString &path)
{
    if (xml.hasError())
        throw common::TextError(u"O arquivo %1 está incompleto ou danificado (%2, linha %3). Nada foi gravado."_s
                                    .arg(path, xml.errorString())
                                    .arg(xml.lineNumber()));
}

void requireCode(const ExchangeRecord &record, const char *element, const QString &path)
{
    // A code that is only whitespace counts as missing, the same as an absent element.
    if (record.value(QLatin1String(element)).trimmed().isEmpty())
        throw common::TextError(u"O arquivo %1 tem um registro sem <%2>. Nada foi gravado."_s.arg(path, QLatin1String(element)));
}

} // namespace

// Built once on first call and returned by reference. Each entry pairs an element name with a
// column and a kind; the element names do not always follow the column, e.g. cpaciente carries
// PACIENTE and cpaciente2 carries C_PACIENTE.
const QList<ExchangeField> &requisitionFields()
{
    static const QList<ExchangeField> fields{
        {"codnet", "CODNET"}, {"lab", "LAB"}, {"cpaciente", "PACIENTE"}, {"codigoint", "CODIGO_INT"},
        {"dcadastro", "D_CADASTRO", F::Date}, {"horario", "HORARIO"}, {"cconv", "C_CONV"}, {"dconv", "D_CONV"},
        {"nome", "NOME"}, {"sexo", "SEXO"}, {"datanasc", "DATA_NASC", F::Date}, {"idt", "IDT"}, {"crm", "CRM"},
        {"nomedico", "NO_MEDICO", F::Folded}, {"senha", "SENHA"}, {"idade", "IDADE"}, {"fone", "FONE"},
        {"fone1", "FONE1"}, {"preco", "PRECO", F::Amount}, {"sinal", "SINAL", F::Amount}, {"us", "US", F::Amount},
        {"desconto", "DESCONTO", F::Amount}, {"acresc", "ACRESC", F::Amount}, {"saldo", "SALDO", F::Amount},
        {"matricula", "MATRICULA"}, {"titular", "TITULAR", F::Folded}, {"texame", "T_EXAME", F::Amount},
        {"faturado", "FATURADO"}, {"endereco", "ENDERECO", F::Folded}, {"bairro", "BAIRRO", F::Folded},
        {"cidade", "CIDADE", F::Folded}, {"uf", "UF"}, {"cep", "CEP"}, {"internet", "INTERNET"}, {"pago", "PAGO"},
        {"medicamentos", "MEDICAMENTOS", F::Folded}, {"diabetico", "DIABETICO", F::Folded}, {"psa", "PSA"},
        {"sus", "SUS"}, {"labpardini", "LABPARDINI"}, {"labalvaro", "LABALVARO"}, {"labcamilo", "LABCAMILO"},
        {"labdb", "LABDB"}, {"envpardini", "ENVPARDINI"}, {"envalvaro", "ENVALVARO"}, {"envcamilo", "ENVCAMILO"},
        {"envdb", "ENVDB"}, {"cpaciente2", "C_PACIENTE"}, {"nousuario", "NO_USUARIO"}, {"Interfc", "INTERFC"}};
    return fields;
}

const QList<ExchangeField> &examFields()
{
    static const QList<ExchangeField> fields{
        {"cpaciente", "PACIENTE"}, {"codigoint", "CODIGO_INT"}, {"cexame", "C_EXAME", F::Folded},
        {"descricao", "DESCRICAO", F::Folded}, {"valor", "VALOR", F::Amount}, {"us", "US", F::Amount},
        {"data", "DATA", F::Date}, {"csecao", "C_SECAO"}, {"cconv", "C_CONV"}, {"cmedico", "C_MEDICO"},
        {"campo4", "CAMPO4"}, {"longo", "LONGO"}, {"tabela", "TABELA"}, {"pardini", "PARDINI"}};
    return fields;
}

const QList<ExchangeField> &resultFields()
{
    static const QList<ExchangeField> fields{
        {"paciente", "PACIENTE"}, {"codigoint", "CODIGO_INT"}, {"lab", "LAB"}, {"cexame", "C_EXAME"},
        {"extenso", "EXTENSO", F::Folded}, {"unidade", "UNIDADE", F::Folded}, {"resultado", "RESULTADO", F::Folded},
        {"resultado1", "RESULTADO1", F::Folded}, {"texto", "TEXTO", F::Folded}, {"normal", "NORMAL", F::Folded},
        {"lim", "LIM", F::Amount}, {"lsm", "LSM", F::Amount}, {"aparece", "APARECE", F::Integer},
        {"controle", "CONTROLE", F::Integer}, {"tipo", "TIPO"}, {"variavel", "VARIAVEL"}, {"formula", "FORMULA"},
        {"data", "DATA", F::Date}};
    return fields;
}

void writeRequisitions(data::Executor &db, const QStringList &codes, const QDateTime &now, QIODevice &out)
{
    XmlLatin1Writer xml(out);
    xml.declaration();
    xml.start("registro");
    xml.element("id", QString());
    writeHeader(xml, now);
    // first stays true until a requisition is found, so "posto" comes from the first code that
    // exists in paciente, not simply the first code given.
    bool first = true;
    for (const QString &code : codes) {
        const data::Rows p = db.query(u"Select * from paciente where codigo_int = :vcodigoint"_s, {{u"vcodigoint"_s, code}});
        // A code with no paciente row is left out of the document without error.
        if (p.isEmpty())
            continue;
        if (first)
            xml.element("posto", p.text(0, u"LAB"_s));
        first = false;
        xml.start("paciente");
        writeRecord(xml, p, 0, requisitionFields());
        const data::Rows exams = db.query(u"Select * from resultdia where codigo_int = :vcodigoint order by id"_s,
                                          {{u"vcodigoint"_s, code}});
        for (int e = 0; e < exams.size(); ++e) {
            xml.start("exames");
            writeRecord(xml, exams, e, examFields());
            xml.end();
        }
        xml.end();
    }
    // When no code was found the document still gets an empty "posto", so its shape is the same
    // with zero requisitions.
    if (first)
        xml.element("posto", QString());
    xml.end();
    // The writer's state is checked once at the end, so a device failure midway surfaces here,
    // after partial output.
    if (!xml.ok())
        throw common::TextError(u"Não foi possível gravar o arquivo de envio."_s);
}

void writeResults(data::Executor &db, const QStringList &codes, const QDateTime &now, QIODevice &out)
{
    XmlLatin1Writer xml(out);
    xml.declaration();
    xml.start("envio");
    writeHeader(xml, now);
    // An empty code list gives a document with only the root and the date and time.
    for (const QString &code : codes) {
        const data::Rows lines = db.query(u"Select * from result where codigo_int = :vcodigoInt order by c_exame, controle"_s,
                                          {{u"vcodigoInt"_s, code}});
        for (int l = 0; l < lines.size(); ++l) {
            xml.start("resultado");
            writeRecord(xml, lines, l, resultFields());
            xml.end();
        }
    }
    xml.end();
    if (!xml.ok())
        throw common::TextError(u"Não foi possível gravar o arquivo de envio."_s);
}

QList<Requisition> readRequisitions(const QString &path)
{
    QFile file(path);
    QXmlStreamReader xml(&openDocument(file));
    QList<Requisition> out;
    // A wrong root raises an error on the reader itself, so the loop below does not run and
    // checkEnd reports it with the line number.
    if (!xml.readNextStartElement() || xml.name() != u"registro")
        xml.raiseError(u"o documento não é um envio de requisições"_s);
    while (!xml.hasError() && xml.readNextStartElement()) {
        if (xml.name() != u"paciente") {
            // Other children of the root, such as the header's id, data, hora and posto, are
            // skipped whole.
            xml.skipCurrentElement();
            continue;
        }
        Requisition r;
        // Each nested "exames" becomes its own flat record appended to r.exames; all other
        // children are the patient's leaf fields.
        r.paciente = readRecord(xml, u"exames"_s, [&r](QXmlStreamReader &x) { r.exames.append(readRecord(x, {})); });
        out.append(r);
    }
    // Reads one more token past the point where the loop stopped, so an error raised by that token
    // is also seen by checkEnd.
    xml.readNext();
    checkEnd(xml, path);
    // Codes are checked only after the whole file parsed, so one record without codigoint, or one
    // exam without cexame, rejects the whole file before the caller writes anything.
    for (const Requisition &r : out) {
        requireCode(r.paciente, "codigoint", path);
        for (const ExchangeRecord &e : r.exames)
            requireCode(e, "cexame", path);
    }
    return out;
}

QList<ExchangeRecord> readResults(const QString &path)
{
    QFile file(path);
    QXmlStreamReader xml(&openDocument(file));
    QList<ExchangeRecord> out;
    if (!xml.readNextStartElement() || xml.name() != u"envio")
        xml.raiseError(u"o documento não é um envio de resultados"_s);
    while (!xml.hasError() && xml.readNextStartElement()) {
        if (xml.name() != u"resultado") {
            xml.skipCurrentElement();
            continue;
        }
        // Result lines have no nested records; every child becomes a leaf field of the line.
        out.append(readRecord(xml, {}));
    }
    xml.readNext();
    checkEnd(xml, path);
    for (const ExchangeRecord &r : out)
        requireCode(r, "codigoint", path);
    return out;
}

} // namespace network::PostDocuments
