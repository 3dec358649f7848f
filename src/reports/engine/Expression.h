#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <memory>

namespace reports {

class Expression;

enum class Aggregate { Sum, Count, Avg, Min, Max };

// What an expression can see while it is evaluated: the current rows, the variables and
// the rows of the band being summed over.
class EvalContext
{
public:
    virtual ~EvalContext() = default;
    virtual QVariant field(const QString &dataset, const QString &field) const = 0;
    virtual QVariant variable(const QString &name) const = 0;
    virtual QVariant aggregate(Aggregate kind, const Expression *argument) const = 0;
};

// A compiled expression of the template language: fields (ds.FIELD, ds."FIELD"), variables,
// numbers, 'texts', arithmetic, comparisons, and/or/not and a few functions. Values only:
// nothing a template or a variable holds is ever run as code.
class Expression
{
public:
    struct Node;

    Expression() = default;
    explicit Expression(std::shared_ptr<const Node> root) : m_root(std::move(root)) {}
    // Throws TemplateError on a syntax error.
    static Expression parse(const QString &source);

    bool isEmpty() const { return !m_root; }
    int depth() const; // levels of the parsed tree, 0 when empty
    QVariant evaluate(const EvalContext &context) const;
    bool test(const EvalContext &context) const; // evaluate as a condition
    void collectFields(QList<QPair<QString, QString>> *out) const;

    static bool truth(const QVariant &v);

private:
    std::shared_ptr<const Node> m_root;
};

// Literal text with [expression] parts, as written in a text object.
class TextExpression
{
public:
    TextExpression() = default;
    static TextExpression parse(const QString &text); // throws TemplateError

    // numberFormat, when set, formats the numeric values of the [ ] parts.
    QString evaluate(const EvalContext &context, const QString &numberFormat = {}) const;
    bool isConstant() const;
    void collectFields(QList<QPair<QString, QString>> *out) const;

private:
    struct Part
    {
        QString literal;
        Expression expression;
    };
    QList<Part> m_parts;
};

} // namespace reports
