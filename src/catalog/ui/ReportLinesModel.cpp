/*
 * A table model over one exam's report lines, with a fixed list of fifteen columns. setData checks
 * each typed value and keeps it in m_changes, keyed by row position. data shows that change over
 * the stored row until markSaved removes it or setRows clears every change. A refused value emits
 * refused with the reason and leaves the cell unchanged.
 */
#include "catalog/ui/ReportLinesModel.h"

#include "common/Formats.h"

#include <QFont>

namespace catalog {

namespace {

bool isLimit(const QString &column)
{
    // LIM and LSM are parsed and shown as numbers.
    return column == QStringLiteral("LIM") || column == QStringLiteral("LSM");
}

// Widths of the text columns of DEFINE, so a cell never takes more than its column holds.
int widthOf(const QString &column)
{
    // Maximum lengths in characters, compared with the typed text's size. Columns not listed
    // return -1 and have no length check.
    static const QMap<QString, int> widths{{QStringLiteral("UNIDADE"), 10}, {QStringLiteral("TEXTO"), 20},
                                           {QStringLiteral("NORMAL"), 120}, {QStringLiteral("INTERFACE"), 10},
                                           {QStringLiteral("ALVARO"), 20},  {QStringLiteral("DB"), 20},
                                           {QStringLiteral("CAMILO"), 20},  {QStringLiteral("PARDINI"), 20},
                                           {QStringLiteral("TIPO"), 1},     {QStringLiteral("VARIAVEL"), 65},
                                           {QStringLiteral("FORMULA"), 60}};
    return widths.value(column, -1);
}

} // namespace

ReportLinesModel::ReportLinesModel(QObject *parent) : QAbstractTableModel(parent)
{
    const QColor red(Qt::red), teal(0, 128, 128), green(0, 128, 0);
    const auto column = [](const char *name, const QString &title, QColor colour = {}, bool bold = false) {
        // Every column starts as editable. An invalid colour leaves the view's own colour.
        return Column{QString::fromLatin1(name), title, colour, bold, true};
    };
    Column code = column("C_EXAME", QStringLiteral("CÓDIGO"), red);
    // The code column is the only one that cannot be edited.
    code.editable = false;
    m_columns = {code,
                 column("LIM", QStringLiteral("LIM")),
                 column("LSM", QStringLiteral("LSM")),
                 column("UNIDADE", QStringLiteral("UNIDADE")),
                 column("TEXTO", QStringLiteral("TEXTO")),
                 column("NORMAL", QStringLiteral("REFERÊNCIA")),
                 column("INTERFACE", QStringLiteral("INTERFC")),
                 column("ALVARO", QStringLiteral("ALVARO")),
                 column("DB", QStringLiteral("DB")),
                 column("CAMILO", QStringLiteral("CAMILO")),
                 column("PARDINI", QStringLiteral("PARDINI")),
                 column("APARECE", QStringLiteral("VSL"), red),
                 column("TIPO", QStringLiteral("TIPO")),
                 column("VARIAVEL", QStringLiteral("VAR"), teal, true),
                 column("FORMULA", QStringLiteral("FÓRMULA"), green)};
}

void ReportLinesModel::setRows(data::Rows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Changes are keyed by row position, so they go along with the rows they belonged to.
    m_changes.clear();
    endResetModel();
}

int ReportLinesModel::idAt(int row) const
{
    // A row outside the range gives ID 0.
    return row >= 0 && row < m_rows.size() ? m_rows.value(row, QStringLiteral("ID")).toInt() : 0;
}

int ReportLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ReportLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ReportLinesModel::valueAt(int row, const QString &column) const
{
    const QVariantMap changes = m_changes.value(row);
    // A typed value is shown even when it is null, because the change map holds the key.
    return changes.contains(column) ? changes.value(column) : m_rows.value(row, column);
}

QVariant ReportLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Column &column = m_columns.at(index.column());
    if (role == Qt::ForegroundRole && column.colour.isValid())
        return column.colour;
    if (role == Qt::FontRole && column.bold) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = valueAt(index.row(), column.name);
    if (value.isNull())
        return QString();
    if (isLimit(column.name))
        return common::brLocale().toString(value.toDouble(), 'g', 12);
    return data::Rows::textOf(value);
}

bool ReportLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const Column &column = m_columns.at(index.column());
    const QString typed = value.toString().trimmed();
    // Trimmed empty text is stored as null, which clears the cell.
    QVariant stored = typed.isEmpty() ? QVariant() : QVariant(typed);
    if (!typed.isEmpty() && (isLimit(column.name) || column.name == QStringLiteral("APARECE"))) {
        bool ok = false;
        QString why;
        const double number = common::parseNumber(typed, &ok, &why);
        // APARECE takes only 0 or 1, so 2 or 0.5 is refused.
        if (ok && column.name == QStringLiteral("APARECE") && number != 0 && number != 1) {
            ok = false;
            why = QStringLiteral("use 1 para a linha que recebe valor e 0 para as demais");
        }
        if (!ok) {
            emit refused(column.title + QStringLiteral(": ") + why);
            return false;
        }
        // APARECE is stored as an int, the limits as doubles.
        stored = column.name == QStringLiteral("APARECE") ? QVariant(int(number)) : QVariant(number);
    } else if (widthOf(column.name) > 0 && typed.size() > widthOf(column.name)) {
        emit refused(QStringLiteral("%1: no máximo %2 caracteres").arg(column.title).arg(widthOf(column.name)));
        return false;
    }
    if (column.name == QStringLiteral("TIPO") && !stored.isNull())
        stored = typed.toUpper();
    // operator[] creates the row's entry, so the row counts as changed even if the value typed
    // equals the stored one.
    m_changes[index.row()].insert(column.name, stored);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ReportLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && m_columns.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ReportLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles come from the columns. Everything else falls back to the base
    // class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace catalog
