/*
 * Checks the demo catalog that DemoCatalog::load puts into a fresh TestDatabase. It verifies that
 * loading refuses a database that already holds exams and leaves it unchanged, and that the
 * inserted rows refer to each other and price every exam under every plan. It also checks that the
 * result formulas parse and compute expected values. Formulas are checked with FormulaReader, a
 * recursive-descent parser whose methods descend from expression to term, power and primary and
 * share one cursor, m_at, over the lower-cased text.
 */
#include "TestDatabase.h"

#include "catalog/DemoCatalog.h"
#include "catalog/ExamService.h"
#include "common/UserError.h"
#include "data/Db.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using catalog::DemoCatalog;

namespace {

// A reader of the result formulas' syntax: decimal-comma numbers with an optional
// exponent, + - * / ^, a leading minus, parentheses, the evaluator's functions and the
// exam's variables (letter case ignored). Anything else is a fault of the formula.
class FormulaReader
{
public:
    // The formula is lower-cased once here, which is how letter case is ignored; variable keys are
    // lower-cased only at lookup.
    FormulaReader(const QString &formula, const QMap<QString, double> &variables)
        : m_text(formula.toLower()), m_variables(variables) {}

    // The value, or nothing with the reason in error.
    std::optional<double> read(QString *error)
    {
        try {
            // After one expression the cursor must reach the end, so trailing text fails with its
            // position, e.g. "2 3" gives sobra texto em 2.
            const double v = expression();
            skipSpaces();
            if (m_at != m_text.size())
                throw QString(u"sobra texto em %1"_s.arg(m_at));
            return v;
        } catch (const QString &e) {
            *error = e;
            return std::nullopt;
        }
    }

private:
    void skipSpaces()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    // Spaces are skipped before c is tested, and c is consumed only on a match, so every operator
    // and parenthesis may be surrounded by spaces.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    double expression()
    {
        // + and - group left to right: 10-3-2 reads as (10-3)-2 = 5.
        double v = term();
        for (;;) {
            if (take(u'+'))
                v += term();
            else if (take(u'-'))
                v -= term();
            else
                return v;
        }
    }
    double term()
    {
        // A leading minus negates a whole term, so -2*3 reads as -(2*3) and -2^2 as -(2^2) = -4; a
        // minus directly after * or / is not accepted, because power does not take one.
        if (take(u'-'))
            return -term();
        double v = power();
        for (;;) {
            if (take(u'*'))
                v *= power();
            else if (take(u'/'))
                v /= power();
            else
                return v;
        }
    }
    double power()
    {
        const double base = primary();
        // The right side recurses into power, so ^ groups right to left: 2^3^2 = 2^9 = 512.
        return take(u'^') ? std::pow(base, power()) : base;
    }
    double primary()
    {
        skipSpaces();
        if (take(u'(')) {
            const double v = expression();
            if (!take(u')'))
                throw QString(u"parêntese aberto"_s);
            return v;
        }
        // \G anchors each match at m_at, so neither pattern can skip ahead; the decimal mark is a
        // comma, and an exponent is optional, as in 1,5e2.
        static const QRegularExpression number(u"\\G\\d+(,\\d+)?([eE][+-]?\\d+)?"_s);
        static const QRegularExpression name(u"\\G[a-z_][a-z0-9_]*"_s);
        if (const auto m = number.match(m_text, m_at); m.hasMatch()) {
            m_at += m.capturedLength();
            return QString(m.captured()).replace(u',', u'.').toDouble();
        }
        if (const auto m = name.match(m_text, m_at); m.hasMatch()) {
            m_at += m.capturedLength();
            const QString id = m.captured();
            // Function names are looked up before variables, and each function takes exactly one
            // argument.
            static const QMap<QString, double (*)(double)> functions{
                {u"sqrt"_s, [](double x) { return std::sqrt(x); }}, {u"ln"_s, [](double x) { return std::log(x); }},
                {u"exp"_s, [](double x) { return std::exp(x); }},   {u"abs"_s, [](double x) { return std::fabs(x); }}};
            if (functions.contains(id)) {
                // A function name must be followed by its parenthesised argument; sqrt 4 is
                // refused.
                if (!take(u'('))
                    throw QString(u"função sem parênteses: "_s + id);
                const double v = functions[id](expression());
                if (!take(u')'))
                    throw QString(u"parêntese aberto"_s);
                return v;
            }
            // The map's keys keep their case, so each key is lower-cased and compared in turn.
            for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it)
                if (it.key().toLower() == id)
                    return it.value();
            throw QString(u"nome desconhecido: "_s + id);
        }
        // Anything else at the cursor, such as an empty formula or a dangling operator, is
        // reported with its position.
        throw QString(u"termo inválido em %1"_s.arg(m_at));
    }

    QString m_text;
    QMap<QString, double> m_variables;
    // The read position shared by all parsing methods; it only moves forward.
    qsizetype m_at = 0;
};

} // namespace

class TestDemoCatalog : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_fixture;
    data::Db &db() { return m_fixture->db(); }

private slots:
    void init() { m_fixture = std::make_unique<TestDatabase>(); }
    void cleanup() { m_fixture.reset(); }

    void load_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("refused");
        QTest::newRow("empty database loads") << QString() << false;
        QTest::newRow("a database with one exam refuses")
            << u"insert into exame (c_exame, nome) values ('X', 'MEU EXAME')"_s << true;
        // A second load must be refused just as a load over a user's own exam is.
        QTest::newRow("a second load refuses") << u"demo"_s << true;
    }
    void load()
    {
        QFETCH(QString, before);
        QFETCH(bool, refused);
        // before is the marker demo, an SQL statement to run, or empty for a bare database.
        if (before == u"demo"_s)
            DemoCatalog::load(db());
        else if (!before.isEmpty())
            db().exec(before);
        // Counts taken before the attempt, so a refused load can be shown to change nothing.
        const qint64 exams = db().scalarInt(u"select count(*) from exame"_s);
        const qint64 lines = db().scalarInt(u"select count(*) from define"_s);
        const qint64 plans = db().scalarInt(u"select count(*) from convenio"_s);
        const qint64 users = db().scalarInt(u"select count(*) from senhas"_s);
        if (refused) {
            try {
                DemoCatalog::load(db());
                // Reaching this line means load returned instead of throwing.
                QFAIL("loaded over a database with exams");
            } catch (const common::UserError &e) {
                QCOMPARE(e.text(), DemoCatalog::refusalText());
            }
            QCOMPARE(db().scalarInt(u"select count(*) from exame"_s), exams);
            QCOMPARE(db().scalarInt(u"select count(*) from define"_s), lines);
            QCOMPARE(db().scalarInt(u"select count(*) from convenio"_s), plans);
        } else {
            const int loaded = DemoCatalog::load(db());
            // load returns the number of exams it inserted, which on an empty database equals the
            // table's count.
            QCOMPARE(loaded, int(db().scalarInt(u"select count(*) from exame"_s)));
            QVERIFY(db().scalarInt(u"select count(*) from exame"_s) >= 35);
            QCOMPARE(db().scalarInt(u"select count(*) from tabpreco"_s), 2);
            QCOMPARE(db().scalarInt(u"select count(*) from convenio"_s), 3);
            QCOMPARE(db().scalarInt(u"select count(*) from convenio where nome = 'PARTICULAR'"_s), 1);
        }
        // Users in senhas are left alone whether the load runs or is refused.
        QCOMPARE(db().scalarInt(u"select count(*) from senhas"_s), users);
    }

    // Everything an exam names exists, and every plan prices every exam.
    void catalogHangsTogether()
    {
        DemoCatalog::load(db());
        // Each exam needs at least one define line plus an existing section, tube and material,
        // and each group row must name an existing exam.
        QCOMPARE(db().scalarInt(u"select count(*) from exame e where not exists (select 1 from define d where d.c_exame = e.c_exame)"_s), 0);
        QCOMPARE(db().scalarInt(u"select count(*) from exame e where not exists (select 1 from secao s where s.c_secao = e.c_secao)"_s), 0);
        QCOMPARE(db().scalarInt(u"select count(*) from exame e where not exists (select 1 from tubos t where t.codigo = e.tubo)"_s), 0);
        QCOMPARE(db().scalarInt(u"select count(*) from exame e where not exists (select 1 from material m where m.material = e.material)"_s), 0);
        QCOMPARE(db().scalarInt(u"select count(*) from grupo g where not exists (select 1 from exame e where e.c_exame = g.c_exame)"_s), 0);
        // is distinct from also counts a NULL ativo, so each exam must be marked S explicitly.
        QCOMPARE(db().scalarInt(u"select count(*) from exame where ativo is distinct from 'S'"_s), 0);
        // A limit pair that is set runs low to high.
        QCOMPARE(db().scalarInt(u"select count(*) from define where lsm <> 0 and lim > lsm"_s), 0);
        const data::Rows exams = db().query(u"select * from exame"_s);
        const data::Rows plans = db().query(u"select c_conv, c_tab, v_us from convenio"_s);
        for (int p = 0; p < plans.size(); ++p)
            for (int e = 0; e < exams.size(); ++e) {
                // An empty or zero price converts to 0 and fails, naming the exam and the plan.
                const auto price = catalog::ExamService::priceOf(exams, e, plans.text(p, u"C_TAB"_s), plans.value(p, u"V_US"_s));
                QVERIFY2(price.valor.toDouble() > 0,
                         qPrintable(exams.text(e, u"C_EXAME"_s) + u" sem preço no convênio "_s + plans.text(p, u"C_CONV"_s)));
            }
    }

    // Every formula line reads in the formula syntax over its own exam's variables.
    void formulasReadInTheirSyntax()
    {
        DemoCatalog::load(db());
        // Only lines with a non-empty formula are read, ordered by exam and controle.
        const data::Rows lines = db().query(u"select c_exame, texto, tipo, variavel, formula from define "
                                            u"where formula is not null and formula <> '' order by c_exame, controle"_s);
        QVERIFY(lines.size() >= 10);
        for (int i = 0; i < lines.size(); ++i) {
            // Only parsing is checked here, so every named variable of the same exam gets the same
            // value, 1.5, just so its name resolves.
            const data::Rows variables = db().query(u"select variavel from define where c_exame = :v and variavel <> ''"_s,
                                                    {{u"v"_s, lines.text(i, u"C_EXAME"_s)}});
            QMap<QString, double> values;
            for (int v = 0; v < variables.size(); ++v)
                values.insert(variables.text(v, u"VARIAVEL"_s), 1.5);
            QString error;
            const auto read = FormulaReader(lines.text(i, u"FORMULA"_s), values).read(&error);
            QVERIFY2(read.has_value(), qPrintable(lines.text(i, u"C_EXAME"_s) + u" "_s + lines.text(i, u"FORMULA"_s) + u": "_s + error));
            // Each formula line has type C, F or H.
            QVERIFY(QStringList({u"C"_s, u"F"_s, u"H"_s}).contains(lines.text(i, u"TIPO"_s)));
            // A second value ("H") needs the line's own variable.
            if (lines.text(i, u"TIPO"_s) == u"H"_s)
                QVERIFY(!lines.text(i, u"VARIAVEL"_s).isEmpty());
        }
    }

    // The computed lines give what a laboratory expects from typical values.
    void formulaValues_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QVariantMap>("typed");
        QTest::addColumn<double>("expected");
        // With these inputs: 150/5 = 30 for VLDL, 200-50-30 = 120 for LDL and 200-50 = 150 for
        // non-HDL.
        const QVariantMap lipids{{u"ct"_s, 200.0}, {u"hdl"_s, 50.0}, {u"tg"_s, 150.0}};
        QTest::newRow("LDL by Friedewald") << u"COL"_s << u"LDL colesterol"_s << lipids << 120.0;
        QTest::newRow("VLDL") << u"COL"_s << u"VLDL colesterol"_s << lipids << 30.0;
        QTest::newRow("non-HDL") << u"COL"_s << u"Colesterol não-HDL"_s << lipids << 150.0;
        // With these inputs: 45/5*10 = 90 for VCM, 15/5*10 = 30 for HCM and 15/45*100 for CHCM.
        const QVariantMap blood{{u"hem"_s, 5.0}, {u"hb"_s, 15.0}, {u"ht"_s, 45.0}};
        QTest::newRow("VCM") << u"HEMO"_s << u"VCM"_s << blood << 90.0;
        QTest::newRow("HCM") << u"HEMO"_s << u"HCM"_s << blood << 30.0;
        QTest::newRow("CHCM") << u"HEMO"_s << u"CHCM"_s << blood << 15.0 / 45.0 * 100;
        QTest::newRow("absolute segmented count") << u"HEMO"_s << u"Segmentados"_s
                                                  << QVariantMap{{u"leuc"_s, 8000.0}, {u"seg"_s, 60.0}} << 4800.0;
        // 28,7*6-46,7 = 125,5.
        QTest::newRow("estimated mean glucose") << u"HBA1"_s << u"Glicose média estim."_s
                                                << QVariantMap{{u"a1c"_s, 6.0}} << 125.5;
        QTest::newRow("indirect bilirubin") << u"BIL"_s << u"Bilirrubina indireta"_s
                                            << QVariantMap{{u"bt"_s, 1.0}, {u"bd"_s, 0.25}} << 0.75;
        QTest::newRow("albumin/globulin ratio") << u"PTF"_s << u"Relação A/G"_s
                                                << QVariantMap{{u"pt"_s, 7.0}, {u"alb"_s, 4.0}} << 4.0 / 3.0;
    }
    void formulaValues()
    {
        QFETCH(QString, exam);
        QFETCH(QString, line);
        QFETCH(QVariantMap, typed);
        QFETCH(double, expected);
        DemoCatalog::load(db());
        // The formula is found by exam code and line text; if the text does not match, the formula
        // is empty, read fails at position 0, and the test reports it.
        const QString formula = db().scalar(u"select formula from define where c_exame = :e and texto = :t"_s,
                                            {{u"e"_s, exam}, {u"t"_s, line}})
                                    .toString();
        // typed keys are lower-case, and the reader lower-cases both sides, so they match the
        // catalog's variable names in any case.
        QMap<QString, double> values;
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            values.insert(it.key(), it.value().toDouble());
        QString error;
        const auto value = FormulaReader(formula, values).read(&error);
        QVERIFY2(value.has_value(), qPrintable(formula + u": "_s + error));
        // Compares within 1e-9 rather than exactly, because results such as 15/45*100 carry
        // rounding.
        QVERIFY2(std::fabs(*value - expected) < 1e-9, qPrintable(u"%1 = %2"_s.arg(formula).arg(*value)));
    }
};

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestDemoCatalog)
#include "tst_democatalog.moc"
