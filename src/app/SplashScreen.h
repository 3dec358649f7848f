#pragma once

#include <QSplashScreen>

// The borderless start-up picture with the program's name.
class SplashScreen : public QSplashScreen
{
public:
    SplashScreen();
};
