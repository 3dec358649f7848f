#pragma once

#include <QDate>
#include <QLineEdit>

// A date box typed as dd/mm/aaaa that may also be left blank (then date() is invalid).
class DateField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    QDate date() const;
    void setDate(const QDate &date);
    bool isBlank() const;
};
