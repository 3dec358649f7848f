/*
 * Checks how RowsModel presents data::Rows in a grid. Each model column is declared by a field
 * name, a header and an optional format; values are fetched by field name, whatever the field's
 * position in the rows. The tests cover each format's display text and right alignment, the
 * display of a missing field and of NULL, and the order kept when pages are appended and prepended
 * around the rows already shown.
 */
#include "common/ui/RowsModel.h"

#include <QDate>
#include <QTest>
#include <QTime>

using namespace Qt::StringLiterals;

class TestRowsModel : public QObject
{
    Q_OBJECT
private slots:
    // What a grid shows of each kind of value, in Brazilian formats.
    void display_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<bool>("right"); // aligned right
        using C = RowsModel::Column;
        QTest::newRow("text") << int(C::Text) << QVariant(u"JOSÉ"_s) << QVariant(u"JOSÉ"_s) << false;
        QTest::newRow("date as dd/MM/yyyy") << int(C::Date) << QVariant(QDate(2026, 3, 9)) << QVariant(u"09/03/2026"_s) << false;
        QTest::newRow("time") << int(C::Time) << QVariant(QTime(8, 5, 7)) << QVariant(u"08:05:07"_s) << false;
        // Money displays two decimals with a comma and no thousands separator, e.g. 1234.5 becomes
        // "1234,50".
        QTest::newRow("money with decimal comma") << int(C::Money) << QVariant(1234.5) << QVariant(u"1234,50"_s) << true;
        QTest::newRow("money from exact decimal text") << int(C::Money) << QVariant(u"12.30"_s) << QVariant(u"12,30"_s) << true;
        QTest::newRow("whole number from a NUMERIC") << int(C::Integer) << QVariant(u"12.0"_s) << QVariant(u"12"_s) << true;
        QTest::newRow("NULL shows nothing") << int(C::Money) << QVariant() << QVariant() << true;
        // The bytes are Latin-1 encoded, and the model is expected to decode them into accented
        // text.
        QTest::newRow("Latin-1 text blob") << int(C::Text) << QVariant(QByteArray("A\xc7\xc3O")) << QVariant(u"AÇÃO"_s) << false;
    }
    void display()
    {
        QFETCH(int, format);
        QFETCH(QVariant, value);
        QFETCH(QVariant, shown);
        QFETCH(bool, right);
        // The rows carry three fields in a different order from the model's two columns. Model
        // column 1 must still find VALOR by name rather than by its position in the rows.
        RowsModel model({{u"NOME"_s, u"Nome"_s}, {u"VALOR"_s, u"Valor"_s, RowsModel::Column::Format(format)}});
        data::Rows rows({u"ID"_s, u"VALOR"_s, u"NOME"_s});
        rows.append({1, value, u"A"_s});
        model.setRows(rows);
        // Counts the model's declared columns, not the three fields in the rows.
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), u"Valor"_s);
        QCOMPARE(model.index(0, 1).data(), shown);
        // Only right-aligned formats answer TextAlignmentRole with a valid value; the others
        // return an invalid QVariant.
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).isValid(), right);
    }

    void columnMissingFromTheRowsShowsNothing()
    {
        RowsModel model({{u"AUSENTE"_s, u"Ausente"_s}});
        data::Rows rows({u"ID"_s});
        rows.append({7});
        model.setRows(rows);
        // A column whose field is absent from the rows yields an invalid QVariant rather than
        // failing.
        QCOMPARE(model.index(0, 0).data(), QVariant());
    }

    // Pages read before and after the rows shown keep the list's order.
    void pagesAddedAtBothEnds()
    {
        RowsModel model({{u"ID"_s, u"Id"_s}});
        const auto page = [](std::initializer_list<int> ids) {
            data::Rows rows({u"ID"_s});
            for (int id : ids)
                rows.append({id});
            return rows;
        };
        model.setRows(page({3, 4}));
        model.appendRows(page({5, 6}));
        // Prepended after the append, yet the expected order is 1 to 6: each page goes in as one
        // block at its end.
        model.prependRows(page({1, 2}));
        QStringList shown;
        for (int i = 0; i < model.rowCount(); ++i)
            shown << model.index(i, 0).data().toString();
        QCOMPARE(shown, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
    }
};

QTEST_GUILESS_MAIN(TestRowsModel)
#include "tst_rowsmodel.moc"
