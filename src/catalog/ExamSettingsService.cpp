#include "catalog/ExamSettingsService.h"

namespace catalog {

using namespace Qt::StringLiterals;

namespace {

QStringList supportColumns()
{
    QStringList columns;
    for (const SupportLab &lab : ExamSettingsService::supportLabs())
        columns << lab.column << lab.fields;
    return columns;
}

} // namespace

ExamSettingsService::ExamSettingsService(data::Executor &db)
    : m_db(db),
      m_exams(db, u"EXAME"_s,
              QStringList{u"C_EXAME"_s, u"NOME"_s, u"VOLUME"_s} + priceColumns() + interfaceColumns() + supportColumns(),
              u"nome"_s)
{
}

// DB is the one laboratory whose "Limpar" leaves the column empty rather than 'NÃO'; an
// empty value and 'NÃO' both mean the exam is not sent there.
const QList<SupportLab> &ExamSettingsService::supportLabs()
{
    static const QList<SupportLab> labs{
        {u"Alvaro"_s, u"Limpar Alvaro"_s, u"ALVARO"_s,
         {u"CODALVARO"_s, u"DESCALVARO"_s, u"MATALVARO"_s, u"CONSPALVARO"_s}, u"NÃO"_s},
        {u"DB"_s, u"Limpar DB"_s, u"DB"_s, {u"CODDB"_s, u"DESCDB"_s, u"MATDB"_s, u"CONSDB"_s}, u""_s},
        {u"Pardini"_s, u"Limpar Pardini"_s, u"PARDINI"_s,
         {u"CODPARDINI"_s, u"DESCPARDINI"_s, u"MATPARDINI"_s, u"CONSPARDINI"_s}, u"NÃO"_s},
        {u"São Camilo"_s, u"Limpar SCamilo"_s, u"CAMILO"_s,
         {u"CODCAMILO"_s, u"DESCCAMILO"_s, u"MATCAMILO"_s, u"CONSCAMILO"_s}, u"NÃO"_s},
    };
    return labs;
}

QStringList ExamSettingsService::priceColumns()
{
    QStringList columns;
    for (int i = 1; i <= 15; ++i)
        columns << u"CH%1"_s.arg(i);
    return columns;
}

QStringList ExamSettingsService::interfaceColumns()
{
    return {u"INTERFC"_s, u"AMOSTRA"_s, u"TUBO"_s, u"MATERIAL"_s};
}

data::Rows ExamSettingsService::list(bool byCode, const QString &orderColumn, bool descending)
{
    if (!orderColumn.isEmpty())
        return m_exams.list(orderColumn, descending);
    return m_exams.list(byCode ? u"C_EXAME"_s : QString());
}

void ExamSettingsService::update(int id, const QVariantMap &values)
{
    m_exams.update(id, values);
}

int ExamSettingsService::clear(const SupportLab &lab)
{
    // The column name comes from the fixed list above, never from outside.
    return m_db.exec(u"update exame set %1 = :vlab where %1 = :vsim"_s.arg(lab.column.toLower()),
                     {{u"vlab"_s, lab.clearedValue}, {u"vsim"_s, u"SIM"_s}});
}

} // namespace catalog
