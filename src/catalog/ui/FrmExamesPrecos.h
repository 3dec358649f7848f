#pragma once

#include "catalog/ui/ExamGridScreen.h"

namespace catalog {

// "CADASTRO DE EXAMES ( PREÇOS )": the US values CH1..CH15 of every exam, typed in place.
class FrmExamesPrecos : public ExamGridScreen
{
    Q_OBJECT
public:
    explicit FrmExamesPrecos(Session &session, QWidget *parent = nullptr);
};

// "CADASTRO DE EXAMES ( INTERFACEAMENTO )": the instrument settings of every exam, typed in place.
class FrmExamesInterfc : public ExamGridScreen
{
    Q_OBJECT
public:
    explicit FrmExamesInterfc(Session &session, QWidget *parent = nullptr);
};

} // namespace catalog
