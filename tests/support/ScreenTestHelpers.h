#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// The child widget of that object name; the test stops when it is missing.
template<typename T>
T *child(const QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Runs act on the modal dialog that the next step opens, once it is up.
inline void whenModalOpens(std::function<void(QWidget *modal)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            qFatal("no modal dialog opened");
        act(modal);
    });
}
