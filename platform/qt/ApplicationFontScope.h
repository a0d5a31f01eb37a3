#pragma once

#include <QFont>

// Makes the application's font, the one QFont() gives, another for as long as it
// lives, then puts the first back. Widgets that were made meanwhile keep their fonts.
class ApplicationFontScope {
public:
    explicit ApplicationFontScope(const QFont& font);
    ~ApplicationFontScope();
    ApplicationFontScope(const ApplicationFontScope&) = delete;
    ApplicationFontScope& operator=(const ApplicationFontScope&) = delete;

private:
    QFont saved_;
};
