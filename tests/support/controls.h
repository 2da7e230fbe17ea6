#pragma once
// Finding a window's controls by their names, as the tests of windows do.
#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace grainex::testing {

// The child of that type and name; a failure and null when there is none.
template <typename T> T* control(const QObject& window, const QString& name)
{
    auto* child = window.findChild<T*>(name);
    if (!child)
        ADD_FAILURE() << "no control named " << name.toStdString();
    return child;
}

}  // namespace grainex::testing
