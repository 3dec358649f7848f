/*
 * Builds preview datasets for a template. It gathers every dataset field named in the bands'
 * expressions and texts, makes those fields the columns of their dataset, and fills each dataset
 * with three rows whose values name their column and row number.
 */
#include "reports/engine/SampleRows.h"

#include "reports/engine/Expression.h"
#include "reports/engine/TemplateError.h"

namespace reports {

QMap<QString, data::Rows> sampleDatasets(const Template &tmpl)
{
    QList<QPair<QString, QString>> fields;
    // A text that fails to parse is skipped, so a broken template still gets sample rows for its
    // other fields.
    const auto collect = [&fields](const QString &text, bool isExpression) {
        try {
            if (isExpression)
                Expression::parse(text).collectFields(&fields);
            else
                TextExpression::parse(text).collectFields(&fields);
        } catch (const TemplateError &) {
            // the layout reports the broken expression itself
        }
    };
    for (const Band &b : tmpl.bands) {
        collect(b.condition, false);
        collect(b.visibleWhen, true);
        collect(b.newPageWhen, true);
        for (const ReportObject &o : b.objects) {
            collect(o.text, false);
            collect(o.visibleWhen, true);
            collect(o.highlightWhen, true);
        }
    }
    QMap<QString, QStringList> columns;
    // Every data band's dataset gets an entry even when no field of it is named, so it still gets
    // three rows, with no columns.
    for (const Band &b : tmpl.bands)
        if (!b.dataset.isEmpty())
            columns[b.dataset];
    // Fields compare without case, so "Name" and "name" give one column, spelled as first met.
    for (const auto &[ds, field] : fields)
        if (!columns[ds].contains(field, Qt::CaseInsensitive))
            columns[ds] << field;
    QMap<QString, data::Rows> out;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        data::Rows rows(it.value());
        // Example: a column Price holds "Price 1", "Price 2" and "Price 3".
        for (int r = 0; r < 3; ++r) {
            QVariantList values;
            for (const QString &c : it.value())
                values << QStringLiteral("%1 %2").arg(c).arg(r + 1);
            rows.append(values);
        }
        out.insert(it.key(), rows);
    }
    return out;
}

} // namespace reports
