#pragma once

#include "data/Rows.h"
#include "reports/engine/Report.h"
#include "reports/engine/Template.h"

#include <QDialog>
#include <QList>

class Dialogs;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace reports {

class DesignCanvas;

// The visual template designer: bands and objects where they print, a property panel for
// the selection, adding and removing objects and bands, preview with sample rows, saving
// back into the template file.
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    ReportDesigner(const Template &tmpl, const QString &path, Dialogs &dialogs, QWidget *parent = nullptr);

    const Template &currentTemplate() const { return m_tmpl; }
    DesignCanvas *canvas() const { return m_canvas; }
    bool save();
    bool isModified() const { return m_modified; }
    // Closing with unsaved edits asks whether to save them first.
    void reject() override;
    void addObject(ObjectKind kind);
    void addBand(BandType type);
    void removeSelection();
    void preview();
    // What the preview lays out: the template with sample rows, the laboratory's datasets
    // filled from its record.
    Report previewReport() const;
    void undo();
    void redo();

    // The laboratory's record: the preview prints the header with it and the canvas draws
    // the pictures its fields name.
    void setLaboratory(const data::Rows &laboratory);

    // Objects that overlap or leave their band or the page, one line each; empty when none.
    static QStringList layoutWarnings(const Template &tmpl);

private:
    void showSelection();
    void connectObjectFields();
    void connectBandFields();
    void connectPageFields();
    // Keeps the template as it is before an edit; edits of one field in a row are one step.
    void remember(const QObject *source);
    void edited();
    void step(QList<Template> &from, QList<Template> &to);
    ReportObject *selectedObject();
    Band *selectedBand();

    Template m_tmpl;
    QString m_path;
    Dialogs &m_dialogs;
    DesignCanvas *m_canvas = nullptr;
    data::Rows m_laboratory;
    bool m_loading = false;
    bool m_modified = false;
    QList<Template> m_undo;
    QList<Template> m_redo;
    const QObject *m_lastSource = nullptr;
    QLabel *m_warnings = nullptr;

    QStackedWidget *m_panel = nullptr;
    QLineEdit *m_objName = nullptr;
    QPlainTextEdit *m_objText = nullptr;
    QFontComboBox *m_objFont = nullptr;
    QDoubleSpinBox *m_objSize = nullptr;
    QCheckBox *m_objBold = nullptr;
    QCheckBox *m_objItalic = nullptr;
    QCheckBox *m_objStretch = nullptr;
    QDoubleSpinBox *m_objX = nullptr, *m_objY = nullptr, *m_objW = nullptr, *m_objH = nullptr;
    QLineEdit *m_objVisible = nullptr;
    QLineEdit *m_objHighlight = nullptr;
    QLineEdit *m_objFormat = nullptr;
    QComboBox *m_objAlignH = nullptr, *m_objAlignV = nullptr, *m_objFit = nullptr;
    QLineEdit *m_objColor = nullptr, *m_objFill = nullptr;
    QCheckBox *m_objFrame[4] = {};
    QCheckBox *m_objWrap = nullptr;
    QCheckBox *m_objKeepAspect = nullptr;

    QDoubleSpinBox *m_pageWidth = nullptr, *m_pageHeight = nullptr;
    QCheckBox *m_pageLandscape = nullptr;
    QDoubleSpinBox *m_marginLeft = nullptr, *m_marginRight = nullptr, *m_marginTop = nullptr, *m_marginBottom = nullptr;

    QLineEdit *m_bandName = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
    QLineEdit *m_bandDataset = nullptr;
    QLineEdit *m_bandCondition = nullptr;
    QCheckBox *m_bandKeep = nullptr;
    QCheckBox *m_bandReprint = nullptr;
    QLineEdit *m_bandNewPage = nullptr;
    QLineEdit *m_bandVisible = nullptr;
    QComboBox *m_newBandType = nullptr;
};

} // namespace reports
