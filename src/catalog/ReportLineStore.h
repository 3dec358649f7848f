#pragma once

#include "data/Rows.h"
#include "reports/PrintJob.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace data { class Executor; }

namespace catalog {

// The report lines of an exam (DEFINE), its standard observation (OBSERV) and its
// long-report template (EXAME.LONGO). The RESULT lines of requisitions already
// registered are copies and are never touched from here.
class ReportLineStore
{
public:
    explicit ReportLineStore(data::Executor &db) : m_db(db) {}

    // The columns the layout screens edit in place.
    static const QStringList &editableColumns();

    data::Rows lines(const QString &exam);
    // A new empty line; the database numbers it after the exam's other lines. Returns its ID.
    int addLine(const QString &exam, const QString &codnet);
    void saveLine(int id, const QVariantMap &values);
    void removeLine(int id);

    // The exam's observation text; null when the exam has no OBSERV row.
    QVariant observation(const QString &exam);
    // Writes the text, creating the exam's OBSERV row when it has none (even for "").
    void saveObservation(const QString &exam, const QString &text, const QString &codnet);

    QString longText(const QString &exam);
    void saveLongText(const QString &exam, const QString &text);

    // frExames.fr3 with the dataset "exames": the exam's lines in order.
    reports::PrintJob printJob(const QString &exam, const QString &templatePath);

private:
    data::Executor &m_db;
};

} // namespace catalog
