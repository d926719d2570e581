// End-to-end encrypted chat with the people of the social directory.
//
// This PC holds its key pair in "core/chat/<owner>/identity.json" and the
// decrypted history under "core/chat/<owner>/<peer>.json" (chathistory.h),
// together with the peer's device keys the owner confirmed. Both are the
// user's alone.
// The simulated service, "core/service/", holds the other side: each
// person's device pairs, the key of this PC their devices accepted, and the
// sealed boxes in flight. Bodies live only on this PC; everything that
// crosses the service is sealed with crypto_box (X25519, XSalsa20-Poly1305).
// In test mode a friend's devices open what reaches them and answer as the
// scenario says; otherwise nothing is delivered and messages stay queued.
//
// A box holds the message's own id and time with its text, so that a box
// handed over again is known and dropped, and its time cannot be changed
// outside the seal. Boxes sealed before hold the bare text; their nonce
// stands in for the id.

#include "chathistory.h"
#include "dispatcher.h"
#include "killpoint.h"
#include "messages.h"
#include "socialdirectory.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <sodium.h>

#include <deque>
#include <optional>

namespace {

constexpr int HistoryPage = 50;
constexpr int MessageBytes = 4000;
constexpr int RateSends = 5;
constexpr qint64 RateWindowMs = 10000;
constexpr int OpenDelayMs = 100;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString toBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray fromBase64(const QString &text, int size)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return {};
    return decoded.decoded;
}

// SHA-256 of the 32 key bytes as 16 groups of 4 lower-case hex digits.
QString fingerprint(const QByteArray &publicKey)
{
    const QString hex = QString::fromLatin1(QCryptographicHash::hash(publicKey, QCryptographicHash::Sha256).toHex());
    QStringList groups;
    for (int i = 0; i < hex.size(); i += 4)
        groups.append(hex.mid(i, 4));
    return groups.join(u' ');
}

struct KeyPair
{
    QByteArray publicKey;
    QByteArray secretKey;
};

KeyPair newPair()
{
    KeyPair pair;
    pair.publicKey.resize(crypto_box_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_box_SECRETKEYBYTES);
    crypto_box_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                       reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

struct Box
{
    QString nonce;
    QString cipher;
};

Box seal(const QByteArray &plain, const QByteArray &toPublic, const QByteArray &fromSecret)
{
    QByteArray nonce(crypto_box_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    QByteArray cipher(plain.size() + crypto_box_MACBYTES, Qt::Uninitialized);
    // A key that is no point on the curve seals nothing: an empty box.
    if (crypto_box_easy(reinterpret_cast<unsigned char *>(cipher.data()), reinterpret_cast<const unsigned char *>(plain.constData()),
                        quint64(plain.size()), reinterpret_cast<const unsigned char *>(nonce.constData()),
                        reinterpret_cast<const unsigned char *>(toPublic.constData()),
                        reinterpret_cast<const unsigned char *>(fromSecret.constData()))
        != 0)
        return {};
    return {toBase64(nonce), toBase64(cipher)};
}

// The plain text of a box, or nothing when it does not open (wrong keys, tampered).
std::optional<QByteArray> openBox(const QJsonObject &box, const QByteArray &fromPublic, const QByteArray &toSecret)
{
    const QByteArray nonce = fromBase64(box.value(QLatin1String("nonce")).toString(), crypto_box_NONCEBYTES);
    const QByteArray cipher = QByteArray::fromBase64(box.value(QLatin1String("cipher")).toString().toLatin1());
    if (nonce.isEmpty() || cipher.size() < int(crypto_box_MACBYTES) || fromPublic.size() != crypto_box_PUBLICKEYBYTES
        || toSecret.size() != crypto_box_SECRETKEYBYTES)
        return std::nullopt;
    QByteArray plain(cipher.size() - crypto_box_MACBYTES, Qt::Uninitialized);
    if (crypto_box_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                             reinterpret_cast<const unsigned char *>(cipher.constData()), quint64(cipher.size()),
                             reinterpret_cast<const unsigned char *>(nonce.constData()),
                             reinterpret_cast<const unsigned char *>(fromPublic.constData()),
                             reinterpret_cast<const unsigned char *>(toSecret.constData()))
        != 0)
        return std::nullopt;
    return plain;
}

// What a box seals: the sender's id of the message, its time and its text.
struct Sealed
{
    QString id;
    qint64 at = 0;
    QString body;
};

QByteArray sealedText(const QString &id, qint64 at, const QString &body)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("v"), 2},
                                     {QStringLiteral("id"), id},
                                     {QStringLiteral("at"), at},
                                     {QStringLiteral("body"), body}})
        .toJson(QJsonDocument::Compact);
}

// The sealed record, or nothing when the plain text is a bare message of the old form.
std::optional<Sealed> readSealed(const QByteArray &plain)
{
    if (!plain.startsWith('{'))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(plain).object();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue at = object.value(QLatin1String("at"));
    const QJsonValue body = object.value(QLatin1String("body"));
    if (object.value(QLatin1String("v")).toInt() != 2 || !id.isString() || id.toString().isEmpty() || !at.isDouble()
        || !body.isString())
        return std::nullopt;
    return Sealed{id.toString(), at.toInteger(), body.toString()};
}

QString newSealedId()
{
    QByteArray bytes(16, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

// A file only its owner may read: keys live in these.
bool writePrivate(const QString &path, const QJsonObject &object, QString *error)
{
    return RecordFile::write(path, QJsonDocument(object).toJson(QJsonDocument::Compact), error, RecordFile::Access::Private);
}

QString chatFolder(const CoreState &state, const QString &owner)
{
    return SocialDirectory::chatFolder(state, owner);
}

QString servicePath(const CoreState &state, const QString &person)
{
    return state.home() + QStringLiteral("/core/service/people/") + person + QStringLiteral(".json");
}

QString boxesPath(const CoreState &state, const QString &owner, const QString &peer)
{
    return state.home() + QStringLiteral("/core/service/boxes/") + owner + u'/' + peer + QStringLiteral(".json");
}

// This PC's pair for the owner, made on first use.
bool identity(const CoreState &state, const QString &owner, KeyPair *pair, QString *error)
{
    const QString path = chatFolder(state, owner) + QStringLiteral("identity.json");
    const QJsonObject stored = JsonFile::read(path);
    pair->publicKey = fromBase64(stored.value(QLatin1String("publicKey")).toString(), crypto_box_PUBLICKEYBYTES);
    pair->secretKey = fromBase64(stored.value(QLatin1String("secretKey")).toString(), crypto_box_SECRETKEYBYTES);
    if (!pair->publicKey.isEmpty() && !pair->secretKey.isEmpty())
        return true;
    *pair = newPair();
    return writePrivate(
        path, {{QStringLiteral("publicKey"), toBase64(pair->publicKey)}, {QStringLiteral("secretKey"), toBase64(pair->secretKey)}},
        error);
}

// The rate of sends per owner, and until when a refused owner must wait.
struct Rate
{
    std::deque<qint64> sends;
    qint64 waitUntil = 0;
};

QHash<QString, Rate> &rates()
{
    static QHash<QString, Rate> table;
    return table;
}

// A friend's messages written while they did not hold this PC's key yet.
QHash<QString, QStringList> &unsentSays()
{
    static QHash<QString, QStringList> table;
    return table;
}

void notify(CoreState &state, const QString &owner, const QString &peer)
{
    if (state.push)
        state.push(QStringLiteral("social-chat"), QJsonObject{{QStringLiteral("owner"), owner}, {QStringLiteral("peer"), peer}});
}

// The simulated service's record of one person: their devices with pairs.
struct ServicePerson
{
    QString id;
    QString path;
    QJsonObject record;

    QJsonArray devices() const { return record.value(QLatin1String("devices")).toArray(); }
    bool offline() const { return record.value(QLatin1String("offline")).toBool(); }
    // The key of this PC that the person's devices accepted for the owner.
    QByteArray accepted(const QString &owner) const
    {
        return fromBase64(record.value(QLatin1String("accepted")).toObject().value(owner).toString(), crypto_box_PUBLICKEYBYTES);
    }
    bool save(QString *error) { return writePrivate(path, record, error); }
};

QJsonObject newDevice(const QString &id, const QString &label)
{
    const KeyPair pair = newPair();
    return {{QStringLiteral("id"), id},
            {QStringLiteral("label"), label},
            {QStringLiteral("active"), true},
            {QStringLiteral("publicKey"), toBase64(pair.publicKey)},
            {QStringLiteral("secretKey"), toBase64(pair.secretKey)}};
}

// The person's devices as the directory lists them, each with a pair made once.
ServicePerson servicePerson(const CoreState &state, const QString &id, const QJsonObject &person)
{
    ServicePerson out{id, servicePath(state, id), JsonFile::read(servicePath(state, id))};
    if (out.record.contains(QLatin1String("devices")))
        return out;
    QJsonArray devices;
    for (const QJsonValue &value : person.value(QLatin1String("devices")).toArray()) {
        const QJsonObject device = value.toObject();
        const QString deviceId = device.value(QLatin1String("id")).toString();
        if (!deviceId.isEmpty())
            devices.append(newDevice(deviceId, device.value(QLatin1String("label")).toString()));
    }
    out.record.insert(QStringLiteral("devices"), devices);
    QString error;
    out.save(&error);
    return out;
}

QJsonObject deviceOf(const ServicePerson &person, const QString &id)
{
    for (const QJsonValue &value : person.devices()) {
        if (value.toObject().value(QLatin1String("id")).toString() == id)
            return value.toObject();
    }
    return {};
}

QByteArray publicOf(const QJsonObject &device)
{
    return fromBase64(device.value(QLatin1String("publicKey")).toString(), crypto_box_PUBLICKEYBYTES);
}

// One conversation as this PC keeps it.
struct Chat
{
    QString owner;
    QString peer;
    QString path;
    std::shared_ptr<ChatHistory> history;
    QJsonObject person;
    KeyPair self;

    QJsonObject &record() { return history->head; }
    const QJsonObject &record() const { return history->head; }
    QJsonObject confirmed() const { return record().value(QLatin1String("confirmed")).toObject(); }
    QByteArray confirmedKey(const QString &device) const
    {
        return fromBase64(confirmed().value(device).toString(), crypto_box_PUBLICKEYBYTES);
    }
    // A new message at the end, in order and with its own id.
    QJsonObject append(const QJsonObject &message, qint64 at) { return history->append(message, at); }
    bool save(QString *error)
    {
        record().insert(QStringLiteral("order"), QDateTime::currentMSecsSinceEpoch());
        return history->save(error);
    }
};

QString openChat(const CoreState &state, const Args &args, Chat *chat)
{
    if (!sodiumReady())
        return QStringLiteral("The chat's encryption is not available on this PC");
    chat->owner = webAccountId(state);
    if (chat->owner.isEmpty())
        return CoreMessage::coded(QStringLiteral("message.social.signedOut"));
    if (!SocialDirectory::safeId(chat->owner))
        return QStringLiteral("The web account's id is not valid");
    const QJsonValue peer = args.value(QLatin1String("peer"));
    chat->peer = peer.isString() ? peer.toString() : QString();
    const QHash<QString, QJsonObject> people = SocialDirectory::people(state);
    if (!SocialDirectory::safeId(chat->peer) || chat->peer == chat->owner || !people.contains(chat->peer))
        return CoreMessage::coded(QStringLiteral("message.social.unknownPerson"));
    chat->person = people.value(chat->peer);
    // Closed to other users, whatever earlier runs left.
    if (!ChatHistory::privateFolder(state.home() + QStringLiteral("/core/chat"))
        || !ChatHistory::privateFolder(chatFolder(state, chat->owner)))
        return QStringLiteral("The chat's folder cannot be made");
    chat->path = chatFolder(state, chat->owner) + chat->peer + QStringLiteral(".json");
    chat->history = ChatHistory::open(chat->path);
    QString error;
    if (!identity(state, chat->owner, &chat->self, &error))
        return error;
    return {};
}

QJsonArray boxes(const CoreState &state, const Chat &chat)
{
    return JsonFile::read(boxesPath(state, chat.owner, chat.peer)).value(QLatin1String("boxes")).toArray();
}

bool setBoxes(const CoreState &state, const Chat &chat, const QJsonArray &list)
{
    QString error;
    return JsonFile::write(boxesPath(state, chat.owner, chat.peer), QJsonObject{{QStringLiteral("boxes"), list}}, &error);
}

// Seals every own message that waits to the devices whose current key the owner
// confirmed; a device with a newer, unconfirmed key gets nothing.
bool sealWaiting(const CoreState &state, Chat &chat, const ServicePerson &person)
{
    if (chat.history->unsealed().empty())
        return false;
    QJsonArray sealed = boxes(state, chat);
    // A message whose box left (or arrived) before a kill kept its mark goes once.
    QSet<QString> boxed;
    for (const QJsonValue &value : std::as_const(sealed)) {
        if (value.toObject().value(QLatin1String("kind")).toString() == QLatin1String("out"))
            boxed.insert(value.toObject().value(QLatin1String("message")).toString());
    }
    bool changed = false;
    QList<std::pair<qsizetype, QJsonObject>> unmarked;
    const std::set<qint64> waiting = chat.history->unsealed();
    for (const qint64 seq : waiting) {
        const qsizetype i = chat.history->lowerBound(seq);
        if (i >= qsizetype(chat.history->messages().size()))
            continue;
        QJsonObject message = chat.history->messages()[size_t(i)];
        if (boxed.contains(message.value(QLatin1String("id")).toString()) || message.value(QLatin1String("delivered")).toBool()) {
            message.insert(QStringLiteral("sealed"), true);
            chat.history->replace(i, message);
            changed = true;
            continue;
        }
        const QByteArray plain = sealedText(newSealedId(), message.value(QLatin1String("at")).toInteger(),
                                            message.value(QLatin1String("body")).toString());
        bool any = false;
        for (const QJsonValue &value : person.devices()) {
            const QJsonObject device = value.toObject();
            const QByteArray key = publicOf(device);
            const QString deviceId = device.value(QLatin1String("id")).toString();
            if (!device.value(QLatin1String("active")).toBool() || key.isEmpty() || chat.confirmedKey(deviceId) != key)
                continue;
            const Box box = seal(plain, key, chat.self.secretKey);
            if (box.cipher.isEmpty())
                continue;
            sealed.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("out")},
                                      {QStringLiteral("message"), message.value(QLatin1String("id"))},
                                      {QStringLiteral("from"), toBase64(chat.self.publicKey)},
                                      {QStringLiteral("device"), deviceId},
                                      {QStringLiteral("nonce"), box.nonce},
                                      {QStringLiteral("cipher"), box.cipher}});
            any = true;
        }
        if (any) {
            unmarked.append({i, message});
            message.insert(QStringLiteral("sealed"), true);
            chat.history->replace(i, message);
            changed = true;
        }
    }
    if (unmarked.isEmpty())
        return changed;
    if (!setBoxes(state, chat, sealed)) {
        // Boxes that could not be kept never left: their messages wait as before.
        for (const auto &[i, message] : std::as_const(unmarked))
            chat.history->replace(i, message);
        return changed;
    }
    KillPoint::reached(state, "chat-boxes-sent");
    return true;
}

// Opens the boxes the peer's devices sealed to this PC, from devices whose key
// the owner confirmed; the others stay held. A box whose message reached this
// PC before is dropped without a trace; the others go in by their sealed time.
bool openIncoming(const CoreState &state, Chat &chat, const ServicePerson &person)
{
    const QJsonArray list = boxes(state, chat);
    QJsonArray kept;
    struct Arrival
    {
        qint64 at;
        QJsonObject message;
    };
    std::vector<Arrival> arrivals;
    QSet<QString> batch;
    bool taken = false;
    for (const QJsonValue &value : list) {
        const QJsonObject box = value.toObject();
        if (box.value(QLatin1String("kind")).toString() != QLatin1String("in")) {
            kept.append(box);
            continue;
        }
        const QString deviceId = box.value(QLatin1String("device")).toString();
        const QByteArray key = chat.confirmedKey(deviceId);
        if (key.isEmpty() || key != publicOf(deviceOf(person, deviceId))) {
            kept.append(box);
            continue;
        }
        taken = true;
        QJsonObject message{
            {QStringLiteral("own"), false}, {QStringLiteral("delivered"), true}, {QStringLiteral("device"), deviceId}};
        // The old form's time lies outside the seal; only its nonce is bound to the box.
        QString sealedId = QStringLiteral("n:") + box.value(QLatin1String("nonce")).toString();
        qint64 at = box.value(QLatin1String("at")).toInteger(QDateTime::currentSecsSinceEpoch());
        if (const auto plain = openBox(box, key, chat.self.secretKey)) {
            if (const std::optional<Sealed> sealed = readSealed(*plain)) {
                sealedId = sealed->id;
                at = sealed->at;
                message.insert(QStringLiteral("body"), sealed->body);
            } else {
                message.insert(QStringLiteral("body"), QString::fromUtf8(*plain));
            }
        } else {
            message.insert(QStringLiteral("body"), QString());
            message.insert(QStringLiteral("error"), QStringLiteral("This message could not be decrypted"));
        }
        if (chat.history->seen(sealedId) || batch.contains(sealedId))
            continue;
        batch.insert(sealedId);
        message.insert(QStringLiteral("sid"), sealedId);
        arrivals.push_back({at, message});
    }
    if (!taken)
        return false;
    std::stable_sort(arrivals.begin(), arrivals.end(), [](const Arrival &a, const Arrival &b) { return a.at < b.at; });
    for (const Arrival &arrival : arrivals)
        chat.append(arrival.message, arrival.at);
    // The history holds the messages before their boxes leave the service: after
    // a kill between the two, the boxes come again and are known.
    QString error;
    if (!arrivals.empty() && !chat.save(&error))
        return false;
    setBoxes(state, chat, kept);
    return !arrivals.empty();
}

bool directPreference(const CoreState &state, const QString &owner)
{
    return JsonFile::read(chatFolder(state, owner) + QStringLiteral("preferences.json")).value(QLatin1String("direct")).toBool(false);
}

qint64 retryAfter(const QString &owner)
{
    const auto found = rates().constFind(owner);
    if (found == rates().cend())
        return 0;
    return std::max<qint64>(0, found->waitUntil - QDateTime::currentMSecsSinceEpoch());
}

// What the page reads: a page of messages and the state of the keys.
QJsonObject historyRecord(const CoreState &state, const Chat &chat, const ServicePerson &person, qint64 before = -1)
{
    const std::vector<QJsonObject> &all = chat.history->messages();
    const qsizetype end = before >= 0 ? chat.history->lowerBound(before) : qsizetype(all.size());
    const qsizetype start = std::max<qsizetype>(0, end - HistoryPage);
    QJsonArray page;
    for (qsizetype i = start; i < end; ++i) {
        QJsonObject message = all[size_t(i)];
        message.remove(QStringLiteral("sealed"));
        message.remove(QStringLiteral("device"));
        message.remove(QStringLiteral("sid"));
        page.append(message);
    }
    QJsonObject out{{QStringLiteral("messages"), page}, {QStringLiteral("more"), start > 0}};
    if (before >= 0)
        return out;
    QJsonArray devices;
    for (const QJsonValue &value : person.devices()) {
        const QJsonObject device = value.toObject();
        const QString deviceId = device.value(QLatin1String("id")).toString();
        const QByteArray current = publicOf(device);
        const QByteArray confirmed = chat.confirmedKey(deviceId);
        QJsonObject row{{QStringLiteral("id"), deviceId},
                        {QStringLiteral("label"), device.value(QLatin1String("label")).toString()},
                        {QStringLiteral("active"), device.value(QLatin1String("active")).toBool()},
                        {QStringLiteral("fingerprint"), confirmed.isEmpty() ? QString() : fingerprint(confirmed)}};
        if (!current.isEmpty() && current != confirmed) {
            row.insert(QStringLiteral("pendingKey"), toBase64(current));
            row.insert(QStringLiteral("pendingFingerprint"), fingerprint(current));
        }
        devices.append(row);
    }
    out.insert(QStringLiteral("trust"),
               QJsonObject{{QStringLiteral("fingerprint"), fingerprint(chat.self.publicKey)}, {QStringLiteral("devices"), devices}});
    out.insert(QStringLiteral("connection"), state.testMode ? QStringLiteral("connected") : QStringLiteral("offline"));
    const bool direct = directPreference(state, chat.owner) && person.record.value(QLatin1String("direct")).toBool();
    out.insert(QStringLiteral("transport"), direct ? QStringLiteral("direct") : QStringLiteral("relay"));
    if (const qint64 wait = retryAfter(chat.owner); wait > 0)
        out.insert(QStringLiteral("retryAfterMs"), wait);
    return out;
}

void scheduleDelivery(CoreState &state, const QString &owner, const QString &peer);

// The friend's devices open the boxes that reached them: delivered, or an
// error on the message when a box does not open.
void deliver(CoreState &state, const QString &owner, const QString &peer)
{
    if (webAccountId(state) != owner)
        return;
    Chat chat;
    if (!openChat(state, {{QStringLiteral("peer"), peer}}, &chat).isEmpty())
        return;
    ServicePerson person = servicePerson(state, peer, chat.person);
    if (person.offline())
        return;
    const QByteArray accepted = person.accepted(owner);
    QJsonArray kept;
    bool changed = false;
    for (const QJsonValue &value : boxes(state, chat)) {
        const QJsonObject box = value.toObject();
        if (box.value(QLatin1String("kind")).toString() != QLatin1String("out")) {
            kept.append(box);
            continue;
        }
        const QJsonObject device = deviceOf(person, box.value(QLatin1String("device")).toString());
        // A box for a device that is gone, or from a key the friend does not hold yet, waits.
        if (device.isEmpty() || !device.value(QLatin1String("active")).toBool() || accepted.isEmpty()
            || box.value(QLatin1String("from")).toString() != toBase64(accepted)) {
            kept.append(box);
            continue;
        }
        const QByteArray secret = fromBase64(device.value(QLatin1String("secretKey")).toString(), crypto_box_SECRETKEYBYTES);
        const bool opened = openBox(box, accepted, secret).has_value();
        if (const qsizetype i = chat.history->indexOf(box.value(QLatin1String("message")).toString()); i >= 0) {
            QJsonObject message = chat.history->messages()[size_t(i)];
            if (opened) {
                message.insert(QStringLiteral("delivered"), true);
                message.remove(QStringLiteral("error"));
            } else if (!message.value(QLatin1String("delivered")).toBool()) {
                message.insert(QStringLiteral("error"), QStringLiteral("The friend's device could not open this message"));
            }
            chat.history->replace(i, message);
        }
        changed = true;
    }
    if (!changed)
        return;
    // Saved before the boxes go: after a kill between, they are delivered once more.
    QString error;
    if (!chat.save(&error))
        return;
    setBoxes(state, chat, kept);
    notify(state, owner, peer);
}

void scheduleDelivery(CoreState &state, const QString &owner, const QString &peer)
{
    if (!state.testMode)
        return;
    QTimer::singleShot(OpenDelayMs, QCoreApplication::instance(), [&state, owner, peer] { deliver(state, owner, peer); });
}

// The friend says something: sealed by one of their devices to this PC's key
// as they hold it; without one it waits on their side.
bool friendSays(const CoreState &state, Chat &chat, ServicePerson &person, const QStringList &texts, const QString &deviceId)
{
    if (texts.isEmpty())
        return false;
    const QByteArray accepted = person.accepted(chat.owner);
    QJsonObject device = deviceOf(person, deviceId);
    if (device.isEmpty()) {
        for (const QJsonValue &value : person.devices()) {
            if (value.toObject().value(QLatin1String("active")).toBool()) {
                device = value.toObject();
                break;
            }
        }
    }
    if (device.isEmpty())
        return false;
    // Until the friend takes this PC's current key (after a reset), they wait.
    if (accepted.isEmpty() || accepted != chat.self.publicKey) {
        unsentSays()[chat.owner + u'/' + chat.peer].append(texts);
        return false;
    }
    const QByteArray secret = fromBase64(device.value(QLatin1String("secretKey")).toString(), crypto_box_SECRETKEYBYTES);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QJsonArray list = boxes(state, chat);
    bool any = false;
    for (const QString &text : texts) {
        const Box box = seal(sealedText(newSealedId(), now, text), accepted, secret);
        if (box.cipher.isEmpty())
            continue;
        list.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("in")},
                                {QStringLiteral("device"), device.value(QLatin1String("id"))},
                                {QStringLiteral("nonce"), box.nonce},
                                {QStringLiteral("cipher"), box.cipher}});
        any = true;
    }
    return any && setBoxes(state, chat, list);
}

Outcome reply(CoreState &state, Chat &chat, const ServicePerson &person, bool changed)
{
    if (changed) {
        QString error;
        if (!chat.save(&error))
            return Outcome::fail(error);
        notify(state, chat.owner, chat.peer);
    }
    return Outcome::ok(historyRecord(state, chat, person));
}

// The friend's devices take a key of this PC the first time they meet it.
void meet(const CoreState &state, Chat &chat, ServicePerson &person)
{
    if (!person.record.value(QLatin1String("accepted")).toObject().contains(chat.owner)) {
        QJsonObject accepted = person.record.value(QLatin1String("accepted")).toObject();
        accepted.insert(chat.owner, toBase64(chat.self.publicKey));
        person.record.insert(QStringLiteral("accepted"), accepted);
        QString error;
        person.save(&error);
    }
    Q_UNUSED(state)
}

#define OPEN_CHAT(args)                                                                                                          \
    Chat chat;                                                                                                                   \
    if (const QString failure = openChat(state, args, &chat); !failure.isEmpty())                                                \
        return Outcome::fail(failure);                                                                                           \
    ServicePerson person = servicePerson(state, chat.peer, chat.person);                                                         \
    meet(state, chat, person);

Outcome chatHistory(CoreState &state, const Args &args)
{
    OPEN_CHAT(args)
    if (args.contains(QLatin1String("before"))) {
        const QJsonValue before = args.value(QLatin1String("before"));
        if (!before.isDouble())
            return Outcome::fail(QStringLiteral("The page of older messages needs a position"));
        return Outcome::ok(historyRecord(state, chat, person, before.toInteger()));
    }
    return Outcome::ok(historyRecord(state, chat, person));
}

Outcome chatRefresh(CoreState &state, const Args &args)
{
    OPEN_CHAT(args)
    const bool opened = openIncoming(state, chat, person);
    const bool sealed = state.testMode && sealWaiting(state, chat, person);
    if (sealed)
        scheduleDelivery(state, chat.owner, chat.peer);
    return reply(state, chat, person, opened || sealed);
}

qsizetype utf8Size(const QString &text)
{
    return text.toUtf8().size();
}

Outcome chatSend(CoreState &state, const Args &args)
{
    OPEN_CHAT(args)
    if (!SocialDirectory::friendsOf(state, chat.owner).contains(chat.peer))
        return Outcome::fail(QStringLiteral("Only friends can be sent messages"));
    const QJsonValue value = args.value(QLatin1String("body"));
    const QString body = value.isString() ? value.toString() : QString();
    if (body.trimmed().isEmpty())
        return Outcome::fail(QStringLiteral("An empty message is not sent"));
    if (utf8Size(body) > MessageBytes)
        return Outcome::fail(QStringLiteral("The message is longer than %1 bytes").arg(MessageBytes));
    Rate &rate = rates()[chat.owner];
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    while (!rate.sends.empty() && rate.sends.front() <= now - RateWindowMs)
        rate.sends.pop_front();
    if (int(rate.sends.size()) >= RateSends) {
        rate.waitUntil = rate.sends.front() + RateWindowMs;
        return Outcome::fail(QStringLiteral("CHAT_RATE_LIMIT: too many messages, wait a moment"));
    }
    rate.sends.push_back(now);
    rate.waitUntil = 0;
    chat.append(QJsonObject{{QStringLiteral("body"), body}, {QStringLiteral("own"), true}, {QStringLiteral("delivered"), false}},
                now / 1000);
    // Kept before its box leaves, as an arrival is: after a kill between the
    // two, the next message would be given this one's id.
    QString error;
    if (!chat.save(&error))
        return Outcome::fail(error);
    if (state.testMode && sealWaiting(state, chat, person))
        scheduleDelivery(state, chat.owner, chat.peer);
    return reply(state, chat, person, true);
}

Outcome chatRead(CoreState &state, const Args &args)
{
    OPEN_CHAT(args)
    const QString through = args.value(QLatin1String("through")).toString();
    const qsizetype i = chat.history->indexOf(through);
    if (i < 0)
        return Outcome::fail(QStringLiteral("This message is not in the conversation"));
    const qint64 seq = chat.history->messages()[size_t(i)].value(QLatin1String("seq")).toInteger();
    if (seq > chat.record().value(QLatin1String("lastRead")).toInteger()) {
        chat.record().insert(QStringLiteral("lastRead"), seq);
        QString error;
        if (!chat.history->save(&error))
            return Outcome::fail(error);
        notify(state, chat.owner, chat.peer);
    }
    return Outcome::ok();
}

Outcome chatApprove(CoreState &state, const Args &args)
{
    OPEN_CHAT(args)
    const QString deviceId = args.value(QLatin1String("device")).toString();
    const QJsonObject device = deviceOf(person, deviceId);
    const QByteArray current = publicOf(device);
    const QByteArray asked = fromBase64(args.value(QLatin1String("key")).toString(), crypto_box_PUBLICKEYBYTES);
    // Only the key still pending is approved: one that changed since it was shown is not.
    if (device.isEmpty() || current.isEmpty() || asked != current || chat.confirmedKey(deviceId) == current)
        return Outcome::fail(QStringLiteral("This key is no longer the one waiting for confirmation"));
    QJsonObject confirmed = chat.confirmed();
    confirmed.insert(deviceId, toBase64(current));
    chat.record().insert(QStringLiteral("confirmed"), confirmed);
    openIncoming(state, chat, person);
    if (state.testMode && sealWaiting(state, chat, person))
        scheduleDelivery(state, chat.owner, chat.peer);
    return reply(state, chat, person, true);
}

QString exportLine(const QJsonObject &message, const QString &ownName, const QString &peerName)
{
    const QString when = QDateTime::fromSecsSinceEpoch(message.value(QLatin1String("at")).toInteger())
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return when + u' ' + (message.value(QLatin1String("own")).toBool() ? ownName : peerName) + QStringLiteral(": ")
        + message.value(QLatin1String("body")).toString() + u'\n';
}

Outcome exportChat(CoreState &state, const Args &args)
{
    OPEN_CHAT(args)
    const QString path = args.value(QLatin1String("exportPath")).toString();
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return Outcome::fail(QStringLiteral("The export needs a file"));
    if (state.testMode) {
        const QString home = QDir(state.home()).canonicalPath();
        const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
        if (folder.isEmpty() || !(folder == home || folder.startsWith(home + u'/')))
            return Outcome::fail(QStringLiteral("The export stays inside the home in test mode"));
    }
    const QString ownName = SocialDirectory::accountName(state);
    const QString peerName = chat.person.value(QLatin1String("name")).toString();
    QString text;
    for (const QJsonObject &message : chat.history->messages())
        text += exportLine(message, ownName, peerName);
    QString error;
    if (!RecordFile::write(path, text.toUtf8(), &error))
        return Outcome::fail(QStringLiteral("The conversation could not be written to this file"));
    return Outcome::ok();
}

Outcome chatClear(CoreState &state, const Args &args)
{
    OPEN_CHAT(args)
    if (args.value(QLatin1String("confirm")).toBool() != true)
        return Outcome::fail(QStringLiteral("Clearing needs a confirmation"));
    chat.history->clear();
    return reply(state, chat, person, true);
}

// A new pair for this PC: boxes sealed to the old one no longer open, and the
// friend needs to take the new key.
Outcome chatReset(CoreState &state, const Args &args)
{
    OPEN_CHAT(args)
    if (args.value(QLatin1String("confirm")).toBool() != true)
        return Outcome::fail(QStringLiteral("A key reset needs a confirmation"));
    const KeyPair pair = newPair();
    QString error;
    if (!writePrivate(
            chatFolder(state, chat.owner) + QStringLiteral("identity.json"),
            {{QStringLiteral("publicKey"), toBase64(pair.publicKey)}, {QStringLiteral("secretKey"), toBase64(pair.secretKey)}},
            &error))
        return Outcome::fail(error);
    chat.self = pair;
    openIncoming(state, chat, person);
    return reply(state, chat, person, true);
}

} // namespace

bool applyChatStep(CoreState &state, const QString &owner, const QString &peer, const QJsonObject &step)
{
    static const QStringList kinds{QStringLiteral("say"),        QStringLiteral("newKey"),  QStringLiteral("addDevice"),
                                   QStringLiteral("dropDevice"), QStringLiteral("offline"), QStringLiteral("confirmKey")};
    QString kind;
    for (const QString &name : kinds) {
        if (step.contains(name))
            kind = name;
    }
    if (kind.isEmpty())
        return false;
    if (!state.testMode)
        return true;
    Chat chat;
    if (!openChat(state, {{QStringLiteral("peer"), peer}}, &chat).isEmpty() || chat.owner != owner)
        return true;
    ServicePerson person = servicePerson(state, peer, chat.person);
    meet(state, chat, person);
    QString error;
    bool changed = false;
    QJsonArray devices = person.devices();
    const auto replaceDevice = [&](const QString &id, const std::function<void(QJsonObject &)> &change) {
        for (qsizetype i = 0; i < devices.size(); ++i) {
            QJsonObject device = devices.at(i).toObject();
            if (device.value(QLatin1String("id")).toString() != id)
                continue;
            change(device);
            devices.replace(i, device);
            person.record.insert(QStringLiteral("devices"), devices);
            changed = person.save(&error);
        }
    };
    if (kind == QLatin1String("say")) {
        const int repeat = std::clamp(step.value(QLatin1String("repeat")).toInt(1), 1, 10000);
        changed = friendSays(state, chat, person, QStringList(repeat, step.value(QLatin1String("say")).toString()),
                             step.value(QLatin1String("device")).toString());
        openIncoming(state, chat, person);
    } else if (kind == QLatin1String("newKey")) {
        replaceDevice(step.value(QLatin1String("newKey")).toString(), [](QJsonObject &device) {
            const KeyPair pair = newPair();
            device.insert(QStringLiteral("publicKey"), toBase64(pair.publicKey));
            device.insert(QStringLiteral("secretKey"), toBase64(pair.secretKey));
        });
    } else if (kind == QLatin1String("addDevice")) {
        const QJsonObject added = step.value(QLatin1String("addDevice")).toObject();
        const QString id = added.value(QLatin1String("id")).toString();
        if (!id.isEmpty() && deviceOf(person, id).isEmpty()) {
            devices.append(newDevice(id, added.value(QLatin1String("label")).toString()));
            person.record.insert(QStringLiteral("devices"), devices);
            changed = person.save(&error);
        }
    } else if (kind == QLatin1String("dropDevice")) {
        replaceDevice(step.value(QLatin1String("dropDevice")).toString(),
                      [](QJsonObject &device) { device.insert(QStringLiteral("active"), false); });
    } else if (kind == QLatin1String("offline")) {
        person.record.insert(QStringLiteral("offline"), step.value(QLatin1String("offline")).toBool());
        changed = person.save(&error);
    } else if (kind == QLatin1String("confirmKey")) {
        QJsonObject accepted = person.record.value(QLatin1String("accepted")).toObject();
        accepted.insert(owner, toBase64(chat.self.publicKey));
        person.record.insert(QStringLiteral("accepted"), accepted);
        changed = person.save(&error);
        friendSays(state, chat, person, unsentSays().take(owner + u'/' + peer), QString());
        openIncoming(state, chat, person);
    }
    if (chat.save(&error))
        notify(state, owner, peer);
    if (changed)
        scheduleDelivery(state, owner, peer);
    return true;
}

void addChatHandlers(Dispatcher &dispatcher)
{
    const QString chat = QStringLiteral("chat");
    dispatcher.addAction(chat, QStringLiteral("history"), chatHistory);
    dispatcher.addAction(chat, QStringLiteral("refresh"), chatRefresh);
    dispatcher.addAction(chat, QStringLiteral("send"), chatSend);
    dispatcher.addAction(chat, QStringLiteral("read"), chatRead);
    dispatcher.addAction(chat, QStringLiteral("approve"), chatApprove);
    dispatcher.addAction(chat, QStringLiteral("export"), exportChat);
    dispatcher.addAction(chat, QStringLiteral("clear"), chatClear);
    dispatcher.addAction(chat, QStringLiteral("reset"), chatReset);
}
