/*
 * Maintains an exam's report lines (DEFINE) and its free texts. The texts are the observation in
 * OBSERV and LONGO in EXAME's own row. Report lines are listed by CONTROLE, added with only the
 * exam and CODNET, and then edited by ID through updateById, limited to fourteen columns. printJob
 * gathers the lines into one "exames" dataset for the report template.
 */
#include "catalog/ReportLineStore.h"

#include "catalog/RowUpdate.h"
#include "data/Executor.h"

namespace catalog {

// C_EXAME, CONTROLE and CODNET are not here, so saveLine cannot move a line to another exam.
const QStringList &ReportLineStore::editableColumns()
{
    static const QStringList columns{QStringLiteral("LIM"),      QStringLiteral("LSM"),      QStringLiteral("UNIDADE"),
                                     QStringLiteral("TEXTO"),    QStringLiteral("NORMAL"),   QStringLiteral("INTERFACE"),
                                     QStringLiteral("ALVARO"),   QStringLiteral("DB"),       QStringLiteral("CAMILO"),
                                     QStringLiteral("PARDINI"),  QStringLiteral("APARECE"),  QStringLiteral("TIPO"),
                                     QStringLiteral("VARIAVEL"), QStringLiteral("FORMULA")};
    return columns;
}

data::Rows ReportLineStore::lines(const QString &exam)
{
    return m_db.query(QStringLiteral("Select * from define where c_exame = :vexame order by controle asc"),
                      {{QStringLiteral("vexame"), exam}});
}

int ReportLineStore::addLine(const QString &exam, const QString &codnet)
{
    // Only the exam and CODNET are set; every other column keeps the database's default until
    // saveLine.
    const data::Rows row = m_db.execReturning(
        QStringLiteral("insert into define (c_exame, codnet) values (:vexame, :vcodnet) returning id"),
        {{QStringLiteral("vexame"), exam}, {QStringLiteral("vcodnet"), codnet}});
    // The new ID is read from the first column of the row the insert returns.
    return row.value(0, 0).toInt();
}

void ReportLineStore::saveLine(int id, const QVariantMap &values)
{
    updateById(m_db, QStringLiteral("define"), editableColumns(), id, values);
}

void ReportLineStore::removeLine(int id)
{
    m_db.exec(QStringLiteral("delete from define where id = :vid"), {{QStringLiteral("vid"), id}});
}

QVariant ReportLineStore::observation(const QString &exam)
{
    const data::Rows rows = m_db.query(QStringLiteral("Select obs from observ where c_exame = :vexame order by id"),
                                       {{QStringLiteral("vexame"), exam}});
    // No row gives a null value, which callers can tell apart from an empty observation.
    if (rows.isEmpty())
        return {};
    return rows.text(0, QStringLiteral("OBS"));
}

void ReportLineStore::saveObservation(const QString &exam, const QString &text, const QString &codnet)
{
    const data::Params params{{QStringLiteral("vexame"), exam}, {QStringLiteral("vobs"), text},
                              {QStringLiteral("vcodnet"), codnet}};
    // The update changes every OBSERV row of the exam; the insert runs only when no row matched.
    // These are two statements.
    if (m_db.exec(QStringLiteral("update observ set obs = :vobs where c_exame = :vexame"), params) == 0)
        m_db.exec(QStringLiteral("insert into observ (c_exame, obs, codnet) values (:vexame, :vobs, :vcodnet)"), params);
}

QString ReportLineStore::longText(const QString &exam)
{
    const data::Rows rows = m_db.query(QStringLiteral("Select longo from exame where c_exame = :vcexame"),
                                       {{QStringLiteral("vcexame"), exam}});
    // An unknown exam reads as empty text.
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("LONGO"));
}

void ReportLineStore::saveLongText(const QString &exam, const QString &text)
{
    // An unknown exam matches no row, so nothing is written.
    m_db.exec(QStringLiteral("update exame set longo = :vlongo where c_exame = :vcexame"),
              {{QStringLiteral("vlongo"), text}, {QStringLiteral("vcexame"), exam}});
}

reports::PrintJob ReportLineStore::printJob(const QString &exam, const QString &templatePath)
{
    reports::PrintJob job;
    job.templatePath = templatePath;
    job.title = QStringLiteral("Laudo do exame ") + exam;
    // The template must read the lines from the dataset named "exames", in CONTROLE order.
    job.datasets.insert(QStringLiteral("exames"), lines(exam));
    return job;
}

} // namespace catalog
