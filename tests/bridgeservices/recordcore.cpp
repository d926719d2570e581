// A core that answers every request with the request itself, so that a test
// sees exactly which command and arguments reached it; "exit" ends it.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iostream>
#include <string>

int main()
{
    std::cout << R"({"event":"__ready"})" << std::endl;
    std::string text;
    while (std::getline(std::cin, text)) {
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        if (request.value(QLatin1String("command")) == QLatin1String("exit"))
            return 0;
        const QJsonObject reply{{QStringLiteral("id"), request.value(QLatin1String("id"))}, {QStringLiteral("result"), request}};
        std::cout << QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString() << std::endl;
    }
    return 0;
}
