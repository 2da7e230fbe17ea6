#pragma once
// Texts between the core's std::string and the controls' QString.
#include <QLineEdit>
#include <QString>

#include <string>

namespace grainex::ui {

inline QString qtext(const std::string& s)
{
    return QString::fromStdString(s);
}

inline std::string text(const QLineEdit* field)
{
    return field->text().toStdString();
}

}  // namespace grainex::ui
