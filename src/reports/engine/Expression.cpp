/*
 * Parses the template expression language into a tree of shared nodes and evaluates that tree
 * against an EvalContext, which supplies fields, variables and aggregates. Parser is a recursive
 * descent over one current token. Precedence runs from loosest to tightest: or, and, not, a single
 * comparison, + and -, * and /, unary minus, then literals, names, calls and brackets. Nesting is
 * bounded twice, by Descent while parsing and by finish on each built node, so evaluation and
 * freeing cannot recurse past maxDepth. TextExpression cuts a text into literal parts and
 * bracketed expressions, each parsed here, and joins their results. Every parse error throws
 * TemplateError.
 */
#include "reports/engine/Expression.h"

#include "reports/engine/TemplateError.h"
#include "reports/engine/Values.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <optional>
#include <vector>

namespace reports {

// Nodes are held through shared_ptr to const, so no part of a tree changes after parsing.
struct Expression::Node
{
    enum Kind { Literal, Field, Variable, Negate, Not, Binary, Call, Aggregate };
    Kind kind = Literal;
    QVariant value;         // Literal
    QString name;           // Field: dataset; Variable; Binary: operator; Call: function
    QString field;          // Field
    reports::Aggregate aggregate = reports::Aggregate::Sum;
    Expression argument;    // Aggregate: evaluated once per row of the summed band
    std::vector<std::shared_ptr<const Node>> args;
    // Literal, Field and Variable nodes never pass through finish and keep 1.
    int depth = 1;          // levels of the tree from this node down
};

namespace {

using NodePtr = std::shared_ptr<const Expression::Node>;
using Node = Expression::Node;

// Evaluating and freeing a tree recurse once per level, and so does parsing per bracket;
// past this a template could exhaust the stack, far beyond anything a report needs.
constexpr int maxDepth = 200;

struct Token
{
    // String is single-quoted text and becomes a literal; Quoted is double-quoted and is accepted
    // only as a field name after a dot.
    enum Kind { End, Number, String, Quoted, Ident, Op } kind = End;
    QString text;
    double number = 0;
};

class Parser
{
public:
    // Reads the first token at once: every parse step looks at m_tok as the current token, not yet
    // consumed.
    explicit Parser(const QString &source) : m_src(source) { advance(); }

    NodePtr parseAll()
    {
        // Anything left after a whole expression is an error, e.g. "1 2".
        NodePtr n = parseOr();
        if (m_tok.kind != Token::End)
            fail(QStringLiteral("texto inesperado \"%1\"").arg(m_tok.text));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        // Long sources are cut to 80 characters so the message stays readable.
        const QString shown = m_src.size() > 80 ? m_src.left(80) + QStringLiteral("…") : m_src;
        throw TemplateError(QStringLiteral("Expressão inválida [%1]: %2").arg(shown, why));
    }

    void advance()
    {
        while (m_pos < m_src.size() && m_src.at(m_pos).isSpace())
            ++m_pos;
        m_tok = Token();
        if (m_pos >= m_src.size())
            return;
        const QChar c = m_src.at(m_pos);
        // Runs of digits and dots are read with the C locale, so the decimal mark is always a dot;
        // "1.2.3" fails, and ".5" is no number since a number token must start with a digit.
        if (c.isDigit()) {
            int end = m_pos;
            while (end < m_src.size() && (m_src.at(end).isDigit() || m_src.at(end) == u'.'))
                ++end;
            m_tok.kind = Token::Number;
            m_tok.text = m_src.mid(m_pos, end - m_pos);
            bool ok = false;
            m_tok.number = QLocale::c().toDouble(m_tok.text, &ok);
            if (!ok)
                fail(QStringLiteral("número inválido \"%1\"").arg(m_tok.text));
            m_pos = end;
        } else if (c == u'\'' || c == u'"') {
            m_tok.kind = c == u'\'' ? Token::String : Token::Quoted;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_src.size())
                    fail(QStringLiteral("texto sem aspas de fechamento"));
                // A doubled quote inside stands for one, so 'it''s' reads as it's.
                if (m_src.at(m_pos) == c) {
                    if (m_pos + 1 < m_src.size() && m_src.at(m_pos + 1) == c) {
                        m_tok.text += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                m_tok.text += m_src.at(m_pos++);
            }
        } else if (c.isLetter() || c == u'_') {
            int end = m_pos;
            // After the first letter or underscore, names may also hold digits, underscores and #.
            while (end < m_src.size() && (m_src.at(end).isLetterOrNumber() || m_src.at(end) == u'_' || m_src.at(end) == u'#'))
                ++end;
            m_tok.kind = Token::Ident;
            m_tok.text = m_src.mid(m_pos, end - m_pos);
            m_pos = end;
        } else {
            // Two-character operators are tried first so <= is not read as < followed by =; any
            // other single character outside the list below fails.
            static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
            const QString two = m_src.mid(m_pos, 2);
            m_tok.kind = Token::Op;
            m_tok.text = twoChar.contains(two) ? two : QString(c);
            if (!QStringLiteral("=<>+-*/(),[].").contains(m_tok.text.at(0)))
                fail(QStringLiteral("caractere inesperado \"%1\"").arg(c));
            m_pos += int(m_tok.text.size());
        }
    }

    // Operators match exactly; words such as AND or Not match in any letter case.
    bool isOp(const char16_t *op) const { return m_tok.kind == Token::Op && m_tok.text == QString::fromUtf16(op); }
    bool isWord(const char16_t *w) const
    {
        return m_tok.kind == Token::Ident && m_tok.text.compare(QString::fromUtf16(w), Qt::CaseInsensitive) == 0;
    }
    void expect(const char16_t *op)
    {
        if (!isOp(op))
            fail(QStringLiteral("esperado \"%1\"").arg(QString::fromUtf16(op)));
        advance();
    }

    // Counts one level of the recursive descent for as long as it lives.
    class Descent
    {
    public:
        // Raises the count on entry to a level and fails past maxDepth; the destructor lowers it
        // again on leaving the level.
        explicit Descent(Parser &p) : m_parser(p)
        {
            if (++m_parser.m_descent > maxDepth)
                m_parser.fail(QStringLiteral("expressão longa ou aninhada demais"));
        }
        ~Descent() { --m_parser.m_descent; }
        Descent(const Descent &) = delete;
        Descent &operator=(const Descent &) = delete;

    private:
        Parser &m_parser;
    };

    // Sets the node's depth from its children and refuses a tree that grew too deep.
    NodePtr finish(std::shared_ptr<Node> n) const
    {
        // An aggregate's argument counts as a child. Flat chains never recurse in the parser, so
        // only this check stops them: 1+1+…+1 with 200 pluses reaches depth 201 and fails.
        int below = n->argument.depth();
        for (const auto &a : n->args)
            below = std::max(below, a->depth);
        n->depth = below + 1;
        if (n->depth > maxDepth)
            fail(QStringLiteral("expressão longa ou aninhada demais"));
        return n;
    }

    NodePtr binary(const QString &op, NodePtr a, NodePtr b) const
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Binary;
        n->name = op;
        n->args = {std::move(a), std::move(b)};
        return finish(std::move(n));
    }

    NodePtr parseOr()
    {
        // Only or, not, unary minus and brackets (which come back through parseOr) can nest
        // without bound, so only those levels take a Descent.
        const Descent level(*this);
        NodePtr n = parseAnd();
        while (isWord(u"or")) {
            advance();
            n = binary(QStringLiteral("or"), n, parseAnd());
        }
        return n;
    }
    NodePtr parseAnd()
    {
        NodePtr n = parseNot();
        while (isWord(u"and")) {
            advance();
            n = binary(QStringLiteral("and"), n, parseNot());
        }
        return n;
    }
    NodePtr parseNot()
    {
        // not binds looser than comparison: not a = b means not (a = b).
        if (isWord(u"not")) {
            const Descent level(*this);
            advance();
            auto n = std::make_shared<Node>();
            n->kind = Node::Not;
            n->args = {parseNot()};
            return finish(std::move(n));
        }
        return parseCompare();
    }
    NodePtr parseCompare()
    {
        NodePtr n = parseAdd();
        // Allows one comparison per level; a chained one such as the second < in a < b < c is left
        // for parseAll to refuse.
        for (const char16_t *op : {u"=", u"<>", u"<=", u">=", u"<", u">"})
            if (isOp(op)) {
                advance();
                return binary(QString::fromUtf16(op), n, parseAdd());
            }
        return n;
    }
    NodePtr parseAdd()
    {
        NodePtr n = parseMul();
        // The loops build left-deep trees, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
        while (isOp(u"+") || isOp(u"-")) {
            const QString op = m_tok.text;
            advance();
            n = binary(op, n, parseMul());
        }
        return n;
    }
    NodePtr parseMul()
    {
        NodePtr n = parseUnary();
        while (isOp(u"*") || isOp(u"/")) {
            const QString op = m_tok.text;
            advance();
            n = binary(op, n, parseUnary());
        }
        return n;
    }
    NodePtr parseUnary()
    {
        if (isOp(u"-")) {
            const Descent level(*this);
            advance();
            auto n = std::make_shared<Node>();
            n->kind = Node::Negate;
            n->args = {parseUnary()};
            return finish(std::move(n));
        }
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        auto n = std::make_shared<Node>();
        switch (m_tok.kind) {
        case Token::Number:
            n->value = m_tok.number;
            advance();
            return n;
        case Token::String:
            n->value = m_tok.text;
            advance();
            return n;
        case Token::Ident:
            return parseName();
        case Token::Op:
            // ( and [ both group, each closed by its own kind; the inner node is returned as is,
            // so brackets add no depth to the tree.
            if (isOp(u"(") || isOp(u"[")) {
                const bool square = isOp(u"[");
                advance();
                NodePtr inner = parseOr();
                expect(square ? u"]" : u")");
                return inner;
            }
            break;
        default:
            break;
        }
        // Reached for a closing bracket, an operator or a double-quoted text where a value should
        // start.
        fail(m_tok.kind == Token::End ? QStringLiteral("expressão incompleta")
                                      : QStringLiteral("texto inesperado \"%1\"").arg(m_tok.text));
    }

    NodePtr parseName()
    {
        const QString name = m_tok.text;
        advance();
        auto n = std::make_shared<Node>();
        // A dot makes a field of the dataset named first; with no bracket after it either, the
        // name is a variable.
        if (isOp(u".")) {
            advance();
            // A double-quoted field name may hold spaces or other characters a name cannot.
            if (m_tok.kind != Token::Ident && m_tok.kind != Token::Quoted)
                fail(QStringLiteral("esperado o nome do campo depois de \"%1.\"").arg(name));
            n->kind = Node::Field;
            n->name = name;
            n->field = m_tok.text;
            advance();
            return n;
        }
        if (!isOp(u"(")) {
            n->kind = Node::Variable;
            n->name = name;
            return n;
        }
        advance();
        std::vector<NodePtr> args;
        if (!isOp(u")")) {
            args.push_back(parseOr());
            while (isOp(u",")) {
                advance();
                args.push_back(parseOr());
            }
        }
        expect(u")");
        // Function names match in any letter case and are stored upper-cased for evalCall.
        const QString upper = name.toUpper();
        static const QList<QPair<QString, reports::Aggregate>> aggregates = {
            {QStringLiteral("SUM"), reports::Aggregate::Sum}, {QStringLiteral("COUNT"), reports::Aggregate::Count},
            {QStringLiteral("AVG"), reports::Aggregate::Avg}, {QStringLiteral("MIN"), reports::Aggregate::Min},
            {QStringLiteral("MAX"), reports::Aggregate::Max}};
        for (const auto &[fn, kind] : aggregates)
            if (upper == fn) {
                // COUNT takes any number of arguments and ignores them; the other aggregates take
                // exactly one, kept in argument rather than args.
                if (kind != reports::Aggregate::Count && args.size() != 1)
                    fail(QStringLiteral("%1 recebe uma expressão").arg(name));
                n->kind = Node::Aggregate;
                n->aggregate = kind;
                if (kind != reports::Aggregate::Count)
                    n->argument = Expression(args.front());
                return finish(std::move(n));
            }
        // Fixed argument counts, checked here so evalCall can index args without bounds checks.
        static const QList<QPair<QString, int>> functions = {
            {QStringLiteral("IIF"), 3},         {QStringLiteral("FORMATFLOAT"), 2}, {QStringLiteral("FORMATDATETIME"), 2},
            {QStringLiteral("TRIM"), 1},        {QStringLiteral("UPPERCASE"), 1},   {QStringLiteral("LOWERCASE"), 1},
            {QStringLiteral("LENGTH"), 1},      {QStringLiteral("COPY"), 3},        {QStringLiteral("TONUMBER"), 1},
            {QStringLiteral("ISEMPTY"), 1}};
        for (const auto &[fn, count] : functions)
            if (upper == fn) {
                if (int(args.size()) != count)
                    fail(QStringLiteral("%1 recebe %2 argumento(s)").arg(name).arg(count));
                n->kind = Node::Call;
                n->name = upper;
                n->args = std::move(args);
                return finish(std::move(n));
            }
        fail(QStringLiteral("função desconhecida \"%1\"").arg(name));
    }

    QString m_src;
    int m_pos = 0;
    int m_descent = 0;
    Token m_tok;
};

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool isDateLike(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// Both sides as numbers when each is a number or a text that reads as one, and at least
// one of them is a real number.
bool asNumbers(const QVariant &a, const QVariant &b, double *x, double *y)
{
    // Two texts compare as text even when both read as numbers, so '10' < '9' holds, while 5 <
    // '10' compares 5 with 10.
    if (!values::isNumeric(a) && !values::isNumeric(b))
        return false;
    const auto na = values::readNumber(a);
    const auto nb = values::readNumber(b);
    if (!na || !nb)
        return false;
    *x = *na;
    *y = *nb;
    return true;
}

// -1, 0 or 1; nullopt when a number meets a text that is not one (they do not compare).
std::optional<int> compareValues(const QVariant &a, const QVariant &b)
{
    double x = 0, y = 0;
    if (asNumbers(a, b, &x, &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    if (values::isNumeric(a) != values::isNumeric(b))
        return std::nullopt;
    if (isDateLike(a) && isDateLike(b)) {
        // Two times compare as times; any other pair of dates, date-times or times goes through
        // toDateTime.
        if (a.typeId() == QMetaType::QTime && b.typeId() == QMetaType::QTime)
            return a.toTime() < b.toTime() ? -1 : (a.toTime() > b.toTime() ? 1 : 0);
        const QDateTime da = a.toDateTime(), db = b.toDateTime();
        return da < db ? -1 : (da > db ? 1 : 0);
    }
    // Otherwise the displayed texts compare case-sensitively; callers use only the sign of the
    // result.
    return values::displayText(a).compare(values::displayText(b));
}

QVariant evalNode(const Node &n, const EvalContext &ctx);

QVariant evalBinary(const Node &n, const EvalContext &ctx)
{
    const QString &op = n.name;
    // and and or use C++ short-circuiting, so the right side is not evaluated when the left one
    // decides.
    if (op == u"and")
        return Expression::truth(evalNode(*n.args[0], ctx)) && Expression::truth(evalNode(*n.args[1], ctx));
    if (op == u"or")
        return Expression::truth(evalNode(*n.args[0], ctx)) || Expression::truth(evalNode(*n.args[1], ctx));
    const QVariant a = evalNode(*n.args[0], ctx);
    const QVariant b = evalNode(*n.args[1], ctx);
    if (op == u"=" || op == u"<>") {
        bool equal;
        // A null equals a value only when both display as empty text.
        if (isNull(a) || isNull(b))
            equal = values::displayText(a).isEmpty() && values::displayText(b).isEmpty();
        else
            equal = compareValues(a, b) == 0;
        return op == u"=" ? equal : !equal;
    }
    if (op.startsWith(u'<') || op.startsWith(u'>')) {
        // Ordering with a null or an incomparable pair is false, so a < b and a >= b can both be
        // false.
        if (isNull(a) || isNull(b))
            return false;
        const auto cmp = compareValues(a, b);
        if (!cmp)
            return false;
        const int c = *cmp;
        if (op == u"<") return c < 0;
        if (op == u">") return c > 0;
        if (op == u"<=") return c <= 0;
        return c >= 0;
    }
    // + joins texts unless both sides are numbers: 'A' + 1 gives A1 and '2' + '3' gives 23,
    // whereas '2' - '3' reads both texts as numbers.
    if (op == u"+" && !(values::isNumeric(a) && values::isNumeric(b)))
        return values::displayText(a) + values::displayText(b);
    const auto x = values::readNumber(a);
    const auto y = values::readNumber(b);
    // A side that does not read as a number makes the result null, as does division by zero below.
    if (!x || !y)
        return {};
    if (op == u"+") return *x + *y;
    if (op == u"-") return *x - *y;
    if (op == u"*") return *x * *y;
    if (*y == 0)
        return {};
    return *x / *y;
}

QVariant evalCall(const Node &n, const EvalContext &ctx)
{
    // Arguments are evaluated only when asked for, so IIF evaluates its condition and just the
    // branch it picks.
    const auto arg = [&](int i) { return evalNode(*n.args[std::size_t(i)], ctx); };
    const QString &f = n.name;
    if (f == u"IIF")
        return Expression::truth(arg(0)) ? arg(1) : arg(2);
    if (f == u"FORMATFLOAT") {
        // FORMATFLOAT takes the format first and the value second; a value that is not a number
        // gives empty text.
        const auto v = values::readNumber(arg(1));
        return v ? values::formatFloat(arg(0).toString(), *v) : QString();
    }
    if (f == u"FORMATDATETIME")
        return values::formatDateTime(arg(0).toString(), arg(1));
    if (f == u"TRIM")
        return values::displayText(arg(0)).trimmed();
    if (f == u"UPPERCASE")
        return values::displayText(arg(0)).toUpper();
    if (f == u"LOWERCASE")
        return values::displayText(arg(0)).toLower();
    if (f == u"LENGTH")
        return int(values::displayText(arg(0)).size());
    // COPY('ABCDE', 2, 3) gives BCD; a start below 1 counts from the first character and a
    // negative count gives empty text.
    if (f == u"COPY") // 1-based start, as the template language has always counted
        return values::displayText(arg(0)).mid(qMax(0, arg(1).toInt() - 1), qMax(0, arg(2).toInt()));
    if (f == u"TONUMBER") {
        const auto v = values::readNumber(arg(0));
        return v ? QVariant(*v) : QVariant();
    }
    if (f == u"ISEMPTY")
        return values::displayText(arg(0)).trimmed().isEmpty();
    // Not reached for names the parser accepts.
    return {};
}

QVariant evalNode(const Node &n, const EvalContext &ctx)
{
    switch (n.kind) {
    case Node::Literal:
        return n.value;
    case Node::Field:
        return ctx.field(n.name, n.field);
    case Node::Variable:
        return ctx.variable(n.name);
    case Node::Negate: {
        const auto v = values::readNumber(evalNode(*n.args[0], ctx));
        return v ? QVariant(-*v) : QVariant();
    }
    case Node::Not:
        return !Expression::truth(evalNode(*n.args[0], ctx));
    case Node::Binary:
        return evalBinary(n, ctx);
    case Node::Call:
        return evalCall(n, ctx);
    case Node::Aggregate:
        // COUNT passes no argument expression; the other aggregates pass theirs.
        return ctx.aggregate(n.aggregate, n.argument.isEmpty() ? nullptr : &n.argument);
    }
    return {};
}

// Appends dataset and field pairs in tree order, from arguments and aggregate arguments alike,
// duplicates included.
void collect(const Node &n, QList<QPair<QString, QString>> *out)
{
    if (n.kind == Node::Field)
        out->append({n.name, n.field});
    for (const auto &a : n.args)
        collect(*a, out);
    n.argument.collectFields(out);
}

} // namespace

Expression Expression::parse(const QString &source)
{
    // A blank source gives an empty Expression, which evaluates to an invalid QVariant and so
    // tests false.
    if (source.trimmed().isEmpty())
        return Expression();
    return Expression(Parser(source).parseAll());
}

QVariant Expression::evaluate(const EvalContext &context) const
{
    return m_root ? evalNode(*m_root, context) : QVariant();
}

int Expression::depth() const
{
    return m_root ? m_root->depth : 0;
}

bool Expression::test(const EvalContext &context) const
{
    return truth(evaluate(context));
}

void Expression::collectFields(QList<QPair<QString, QString>> *out) const
{
    if (m_root)
        collect(*m_root, out);
}

bool Expression::truth(const QVariant &v)
{
    // Null is false, booleans are themselves and numbers are true when not zero; any other value
    // is true unless its trimmed text is empty or false in any letter case, so FALSE is false but
    // no is true.
    if (isNull(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (values::isNumeric(v))
        return v.toDouble() != 0;
    const QString s = values::displayText(v).trimmed();
    return !s.isEmpty() && s.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
}

// "Total: [SUM([x.v])] un" splits into the literal "Total: ", the expression SUM([x.v]) and the
// literal " un"; a ] outside any bracket stays literal text.
TextExpression TextExpression::parse(const QString &text)
{
    TextExpression t;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        if (text.at(i) != u'[') {
            literal += text.at(i++);
            continue;
        }
        // Counts nested brackets and skips anything inside quotes, so a ] within quoted text does
        // not end the expression.
        int depth = 0;
        int j = i;
        QChar quote;
        for (; j < text.size(); ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'\'' || c == u'"')
                quote = c;
            else if (c == u'[')
                ++depth;
            else if (c == u']' && --depth == 0)
                break;
        }
        // An unmatched [ throws with the whole text, not just the expression part.
        if (j >= text.size())
            throw TemplateError(QStringLiteral("Expressão sem \"]\" de fechamento: %1").arg(text));
        if (!literal.isEmpty())
            t.m_parts.append({literal, Expression()});
        literal.clear();
        // An empty [] parses to an empty Expression, which evaluate treats as a literal part with
        // no text.
        t.m_parts.append({QString(), Expression::parse(text.mid(i + 1, j - i - 1))});
        i = j + 1;
    }
    if (!literal.isEmpty())
        t.m_parts.append({literal, Expression()});
    return t;
}

QString TextExpression::evaluate(const EvalContext &context, const QString &numberFormat) const
{
    QString out;
    for (const Part &p : m_parts) {
        if (p.expression.isEmpty()) {
            out += p.literal;
            continue;
        }
        const QVariant v = p.expression.evaluate(context);
        // numberFormat applies only to numeric results; texts, dates and nulls print through
        // displayText.
        if (!numberFormat.isEmpty() && values::isNumeric(v))
            out += values::formatFloat(numberFormat, v.toDouble());
        else
            out += values::displayText(v);
    }
    return out;
}

bool TextExpression::isConstant() const
{
    // Also true for an empty text or one holding only [].
    for (const Part &p : m_parts)
        if (!p.expression.isEmpty())
            return false;
    return true;
}

void TextExpression::collectFields(QList<QPair<QString, QString>> *out) const
{
    for (const Part &p : m_parts)
        p.expression.collectFields(out);
}

} // namespace reports
