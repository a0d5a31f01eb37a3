#pragma once

#include "platform/TNotifyEvent.h"

#include <QLineEdit>

// A single-line edit. OnExit fires when the focus moves to another control of
// the same window, not when the window loses activation or a popup opens.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent);

    QString Text() const { return text(); }
    void SetText(const QString& text) { setText(text); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // A control without a tab stop is skipped by Tab but takes the focus on a click.
    void SetTabStop(bool tabStop);
    void SetColor(const QColor& color);

    TNotifyEvent OnExit;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
