# Self-check captures: the window's scene director and the table of the
# screens a capture run can photograph.
set(AREA_QML
    CaptureDirector.qml
    CaptureGate.qml
    CaptureReport.qml
    CaptureWatch.qml
    CaptureScenes.js
)
