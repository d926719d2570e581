#include "themeformatprobe.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>

#include <ctime>

namespace {

// The checks live in the engine, where the records are.
const char ProbeSource[] = R"(
import QtQml
import "qrc:/qt/qml/VynLauncher/qml/ThemeFormat.js" as ThemeFormat

QtObject {
    readonly property var keys: Object.keys(ThemeFormat.defaults)

    function same(a, b) {
        const names = Object.keys(a)
        if (names.join(",") !== Object.keys(b).join(","))
            return false
        return names.every(name => a[name] === b[name])
    }

    function run(text) {
        let record
        try {
            record = ThemeFormat.decode(text)
        } catch (e) {
            return "rejected"
        }
        if (record === null || typeof record !== "object")
            return "not a record"
        if (Object.keys(record).join(",") !== keys.join(","))
            return "incomplete record: " + Object.keys(record).join(",")
        try {
            if (!same(ThemeFormat.validate(record), record))
                return "validate changed the record"
            const again = ThemeFormat.decode(ThemeFormat.encode(record))
            if (!same(again, record))
                return "not the same after writing and reading again"
        } catch (e) {
            return "a decoded record fails: " + e.message
        }
        return "ok"
    }

    function defaultCode() { return ThemeFormat.encode({}) }
}
)";

double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

} // namespace

ThemeFormatProbe::ThemeFormatProbe()
    : m_engine(new QQmlEngine)
{
    QQmlComponent component(m_engine);
    component.setData(ProbeSource, QUrl(QStringLiteral("qrc:/fuzz/ThemeFormatProbe.qml")));
    m_probe = component.create();
    if (!m_probe)
        qFatal("the probe did not load: %s", qPrintable(component.errorString()));
}

ThemeFormatProbe::~ThemeFormatProbe()
{
    delete m_probe;
    delete m_engine;
}

QString ThemeFormatProbe::run(const QByteArray &input)
{
    QVariant result;
    const double start = threadMs();
    QMetaObject::invokeMethod(m_probe, "run", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, QString::fromUtf8(input)));
    m_slowestMs = qMax(m_slowestMs, threadMs() - start);
    return result.toString();
}

QString ThemeFormatProbe::defaultCode()
{
    QVariant result;
    QMetaObject::invokeMethod(m_probe, "defaultCode", Q_RETURN_ARG(QVariant, result));
    return result.toString();
}
