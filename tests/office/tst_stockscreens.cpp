#include "../reception/ReceptionFixture.h"
#include "ScreenTestHelpers.h"

#include "common/ui/DateField.h"
#include "office/StockMovements.h"
#include "office/ui/OfficeScreens.h"
#include "session/ui/ScreenRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QStringList kScreens{u"FrmEstoqueVisual"_qs, u"FrmEstEntrada"_qs, u"FrmEstSaida"_qs, u"MainForm"_qs,
                           u"FrmDataConv1"_qs,     u"MainForm1"_qs,     u"FrmDataConv2"_qs, u"FrmEstExame"_qs,
                           u"FrmEstExameConv"_qs,  u"FrmEstExameMed"_qs, u"FrmEstPac"_qs};

struct ScreenFixture : ReceptionFixture
{
    session::ScreenRegistry screens;
    ScreenFixture()
    {
        office::registerOfficeScreens(screens);
        db().exec(u"insert into estoque (cod_produto, produto, categoria, estoque) values (1, 'LUVA', 'X', 10)"_qs);
        db().exec(u"insert into estoque_entrada (codigo, cod_produto, produto, lote, validade, quant) "
                  "values (1, 1, 'LUVA', 'L1', '2027-05-01', 10)"_qs);
    }
};

} // namespace

class TestStockScreens : public QObject
{
    Q_OBJECT
private slots:
    // Every stock, billing and statistics screen opens from its menu name and fits a
    // 1024 x 600 display.
    void opensAndFitsSmallDisplay_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : kScreens)
            QTest::newRow(qPrintable(name)) << name;
    }
    void opensAndFitsSmallDisplay()
    {
        QFETCH(QString, name);
        ScreenFixture f;
        QSize needed;
        whenModalOpens([&](QWidget *modal) {
            needed = modal->minimumSizeHint();
            modal->close();
        });
        QCOMPARE(f.screens.open(name, f.session, nullptr), session::ScreenRegistry::Result::Closed);
        QVERIFY2(needed.isValid() && needed.width() <= 1024 && needed.height() <= 600,
                 qPrintable(u"%1 x %2"_qs.arg(needed.width()).arg(needed.height())));
        QCOMPARE(f.dialogs.texts(), QStringList());
    }

    // "Saída", a product and its lot, then "Gravar" pressed twice: the stock goes down once
    // and the lot's validity came with the lot.
    void withdrawalPanelSavesOnce()
    {
        ScreenFixture f;
        QString validity;
        whenModalOpens([&](QWidget *screen) {
            child<QPushButton>(screen, "btnSaida")->click();
            auto *produto = child<QComboBox>(screen, "cbSaidaProduto");
            produto->setCurrentIndex(produto->findText(u"LUVA"_qs));
            child<QComboBox>(screen, "cbSaidaLote")->setCurrentIndex(1);
            validity = child<DateField>(screen, "edSaidaValidade")->text();
            child<QLineEdit>(screen, "edSaidaQuant")->setText(u"4"_qs);
            child<QPushButton>(screen, "btnSaidaGravar")->click();
            child<QPushButton>(screen, "btnSaidaGravar")->click();
            screen->close();
        });
        f.screens.open(u"FrmEstoqueVisual"_qs, f.session, nullptr);
        QCOMPARE(validity, u"01/05/2027"_qs);
        QCOMPARE(f.db().scalar(u"select estoque from estoque"_qs).toDouble(), 6.0);
        QCOMPARE(f.db().scalar(u"select quant from estoque_entrada"_qs).toDouble(), 6.0);
        QCOMPARE(f.dialogs.texts(), QStringList{office::StockMovements::withdrawalSaved()});
    }
};

QTEST_MAIN(TestStockScreens)
#include "tst_stockscreens.moc"
