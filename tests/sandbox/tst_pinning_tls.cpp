/*
 * Makes two self-signed certificates with the openssl tool once for the run, then lets the API
 * client talk to a local TLS server that presents the first of them. Each handshake row names its
 * pins by placeholder, and the test swaps in the real ones before it builds the client. A matching
 * pin must let the JSON reply through, and a refusal must surface as a network error. The last
 * test asks the pin set directly, since a different time of checking is easier to pass in than to
 * stage on a live connection.
 */
#include "netfixture.h"

#include "api/apiresult.h"
#include "api/pinning.h"

#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace pelvo;

namespace {
// A certificate with its private key; the server needs both to present it.
struct KeyPair {
    QSslCertificate certificate;
    QSslKey key;
};
} // namespace

// A real handshake against a local TLS server with certificates made for the run.
class TestPinningTls : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    KeyPair m_a, m_b;

    std::optional<KeyPair> generate(const QString &name)
    {
        const QString key = m_dir.filePath(name + QStringLiteral(".key"));
        const QString cert = m_dir.filePath(name + QStringLiteral(".pem"));
        QProcess p;
        p.start(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                             "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=" + name,
                                             "-addext", "subjectAltName=IP:127.0.0.1"});
        // Also false when the program did not start or took longer than 20 seconds.
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return std::nullopt;
        QFile k(key), c(cert);
        if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly))
            return std::nullopt;
        // QSslKey has to be told the algorithm, which must match the ec key requested above.
        return KeyPair{QSslCertificate(c.readAll()), QSslKey(k.readAll(), QSsl::Ec)};
    }

    static QString pinOf(const QSslCertificate &c) { return *publicKeyPin(c.toDer()); }

private slots:
    void initTestCase()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QSKIP("openssl is not on PATH");
        auto a = generate(QStringLiteral("leaf"));
        auto b = generate(QStringLiteral("other"));
        // Checked before the dereferences below, as generate may have returned nothing.
        QVERIFY(a && b && !a->key.isNull());
        m_a = *a;
        m_b = *b;
        // The DER walk finds the same key info the TLS library reads.
        QCOMPARE(*extractPublicKeyInfo(m_a.certificate.toDer()), m_a.certificate.publicKey().toDer());
    }

    void handshake_data()
    {
        QTest::addColumn<QString>("pins");
        QTest::addColumn<bool>("withChain");
        QTest::addColumn<bool>("ok");
        QTest::newRow("leaf pinned") << "leaf" << false << true;
        // An entry that matches nothing must not spoil the list: the second one still lets the
        // connection through.
        QTest::newRow("leaf pinned among others") << "junk=,leaf" << false << true;
        QTest::newRow("not pinned") << "other" << false << false;
        // The server sends the other certificate along, but it did not sign the leaf. Anyone can
        // append a public certificate, so a pin found only there proves nothing about the server's
        // key.
        QTest::newRow("pinned key only in an unproven chain member") << "other" << true << false;
        QTest::newRow("no pins: ordinary verification refuses self-signed") << "" << false << false;
    }
    void handshake()
    {
        QFETCH(QString, pins);
        QFETCH(bool, withChain);
        QFETCH(bool, ok);
        // The keys are new in every run, so the rows can only hold the words leaf and other.
        pins.replace(QStringLiteral("leaf"), pinOf(m_a.certificate)).replace(QStringLiteral("other"), pinOf(m_b.certificate));

        QSslServer server;
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setPrivateKey(m_a.key);
        if (withChain)
            conf.setLocalCertificateChain({m_a.certificate, m_b.certificate});
        else
            conf.setLocalCertificate(m_a.certificate);
        // The server asks the client for no certificate; only the client's check of the server is
        // tested.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.setSslConfiguration(conf);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&server] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    s->readAll();
                    // Content-Length has to match the body: {"ok":true} is 11 bytes.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n{\"ok\":true}");
                });
            }
        });

        MemorySecureStore store;
        QUrl base;
        base.setScheme(QStringLiteral("https"));
        base.setHost(QStringLiteral("127.0.0.1"));
        // The system picked the port in listen, so it is known only from here on.
        base.setPort(server.serverPort());
        base.setPath(QStringLiteral("/v1"));
        ApiClient api(base, &store, pins);
        // Only the open routes go out without a session; the handshake is what is under test.
        api.setAccessToken(QStringLiteral("stand-in"));
        const auto r = settle(runApiCall([&api] { return api.getJson(QStringLiteral("/health")); }));
        QCOMPARE(r.isOk(), ok);
        if (ok)
            QCOMPARE(r.value().value("ok").toBool(), true);
        else
            QVERIFY2(r.error().isNetworkError(), qPrintable(r.error().toString()));
    }

    void expiredPinnedCertificateIsRefused()
    {
        const PinSet pins = PinSet::parse(pinOf(m_a.certificate), QStringLiteral("127.0.0.1"));
        QVERIFY(pins.checkServerCertificate(m_a.certificate, QStringLiteral("127.0.0.1")));
        // Same pin and host as above, with only the time moved a day past the expiry: a matching
        // key does not outweigh the validity period. The next line does the same for a day before
        // the start.
        QVERIFY(!pins.checkServerCertificate(m_a.certificate, QStringLiteral("127.0.0.1"), m_a.certificate.expiryDate().addDays(1)));
        QVERIFY(!pins.checkServerCertificate(m_a.certificate, QStringLiteral("127.0.0.1"), m_a.certificate.effectiveDate().addDays(-1)));
    }
};

QTEST_GUILESS_MAIN(TestPinningTls)
#include "tst_pinning_tls.moc"
