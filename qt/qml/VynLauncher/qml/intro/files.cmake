# The start-up intro: the overlay that assembles the logo mark over a blurred
# copy of the window, and the pure timeline geometry it draws from.
set(AREA_QML
    LauncherIntro.qml
    IntroMotion.js
)
