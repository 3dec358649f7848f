#pragma once

#include "reports/engine/Template.h"

#include <QDialog>

class Dialogs;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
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

private:
    void showSelection();
    void connectObjectFields();
    void connectBandFields();
    ReportObject *selectedObject();
    Band *selectedBand();

    Template m_tmpl;
    QString m_path;
    Dialogs &m_dialogs;
    DesignCanvas *m_canvas = nullptr;
    bool m_loading = false;
    bool m_modified = false;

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
