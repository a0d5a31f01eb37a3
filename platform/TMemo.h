#pragma once

#include <QTextEdit>

// A borderless multi-line edit: every line centred, wrapped at the right edge,
// no scroll bars. Tab moves the focus on instead of being typed.
class TMemo : public QTextEdit {
public:
    explicit TMemo(QWidget* parent);

    QString Text() const { return toPlainText(); }
    void SetText(const QString& text) { setPlainText(text); }
    void SetColor(const QColor& color);
};
