// SPDX-License-Identifier: MIT
#include "testdir.h"
#include "window/droprules.h"

#include <QDir>
#include <QMimeData>
#include <QTest>

#include <climits>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

// What a drop adds, without a window: which drags are taken, and the folder
// that each dropped url stands for or why it stands for none.
class tst_DropRules : public QObject
{
    Q_OBJECT

private slots:
    void acceptsDrop_data();
    void acceptsDrop();
    void examine_data();
    void examine();
    void oneWarningNamesWhatWasRefused();
};

void tst_DropRules::acceptsDrop_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<Qt::DropActions>("actions");
    QTest::addColumn<bool>("accepted");
    const QUrl folder = QUrl::fromLocalFile(QStringLiteral("/data/folder"));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/data/a.txt"));
    const QUrl web(QStringLiteral("https://example.org/a.txt"));
    const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
    QTest::newRow("a folder") << QList<QUrl> { folder } << copyOrMove << true;
    QTest::newRow("a file and a folder") << QList<QUrl> { file, folder } << copyOrMove << true;
    QTest::newRow("copy only") << QList<QUrl> { file } << Qt::DropActions(Qt::CopyAction) << true;
    // The file manager would delete what it dragged.
    QTest::newRow("move only") << QList<QUrl> { file } << Qt::DropActions(Qt::MoveAction) << false;
    QTest::newRow("link only") << QList<QUrl> { file } << Qt::DropActions(Qt::LinkAction) << false;
    QTest::newRow("nothing") << QList<QUrl>() << copyOrMove << false;
    // Taken, so that the warning can say why nothing was added for them.
    QTest::newRow("not a local file") << QList<QUrl> { web } << copyOrMove << true;
    QTest::newRow("a file on another computer")
        << QList<QUrl> { QUrl(QStringLiteral("file://otherhost/share/x")) } << copyOrMove << true;
    QTest::newRow("local beside remote") << QList<QUrl> { folder, web } << copyOrMove << true;
}

void tst_DropRules::acceptsDrop()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(Qt::DropActions, actions);
    QFETCH(bool, accepted);
    QCOMPARE(DropRules::acceptsDrop(urls, actions), accepted);
    QMimeData data;
    data.setUrls(urls);
    QCOMPARE(DropRules::acceptsDrop(&data, actions), accepted);
}

namespace {

// A temporary folder holding one of everything a file manager may drop.
struct DropDir : TestDir
{
    DropDir()
    {
        const QByteArray notText = QByteArray("bad\xff") + "dir";
        for (const QByteArray &folder : { QByteArray("sub"), QByteArray("dir.txt"), notText })
            QVERIFY(::mkdir((encodedPath() + '/' + folder).constData(), 0755) == 0);
        QCOMPARE(createFiles({ "sub/a.txt", "sub/" + Latin1Cafe, notText + "/f" }), QString());
        QVERIFY(::mkfifo((encodedPath() + "/fifo").constData(), 0644) == 0);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = encodedPath() + "/socket";
        QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        QVERIFY(bound);
    }
    // "@" in encoded stands for this folder's path.
    QUrl url(QByteArray encoded) const
    {
        return QUrl::fromEncoded(encoded.replace("@", QUrl::toPercentEncoding(path(), "/")));
    }
};

} // namespace

void tst_DropRules::examine_data()
{
    // Urls as a file manager encodes them, "@" standing for a temporary folder;
    // the folder each adds, or a part of the reason why it adds nothing.
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    const QString none;
    QTest::newRow("a folder") << QByteArray("file://@/sub") << "@/sub" << none;
    QTest::newRow("a folder with a trailing slash")
        << QByteArray("file://@/sub/") << "@/sub" << none;
    QTest::newRow("a folder with trailing slashes")
        << QByteArray("file://@/sub//") << "@/sub" << none;
    QTest::newRow("the root") << QByteArray("file:///") << "/" << none;
    // One folder, however spelt; ".." is left alone, as a link before it would change it.
    QTest::newRow("empty and dot parts") << QByteArray("file://@//./sub/.//") << "@/sub" << none;
    QTest::newRow("a file after a dot part")
        << QByteArray("file://@/./sub//a.txt") << "@/sub" << none;
    QTest::newRow("dot-dot kept") << QByteArray("file://@/sub/../dir.txt") << "@/sub/../dir.txt"
                                  << none;
    QTest::newRow("a folder named like a file")
        << QByteArray("file://@/dir.txt") << "@/dir.txt" << none;
    QTest::newRow("a file") << QByteArray("file://@/sub/a.txt") << "@/sub" << none;
    // Its folder's name is text; its own is not needed.
    QTest::newRow("a file named not UTF-8")
        << QByteArray("file://@/sub/caf%E9.txt") << "@/sub" << none;
    QTest::newRow("this computer by name")
        << QByteArray("file://localhost@/sub") << "@/sub" << none;

    // None of these may stand for its parent.
    const QString missing = qt_error_string(ENOENT);
    QTest::newRow("a missing folder") << QByteArray("file://@/gone") << none << missing;
    QTest::newRow("a missing file in a folder")
        << QByteArray("file://@/sub/gone.txt") << none << missing;
    QTest::newRow("a missing file in a missing folder")
        << QByteArray("file://@/gone/a.txt") << none << missing;
    // toLocalFile() reads %FF as U+FFFD: it names another path.
    const QString notText = QStringLiteral("quillmere-list");
    QTest::newRow("a folder named not UTF-8")
        << QByteArray("file://@/bad%FFdir") << none << notText;
    QTest::newRow("a file in a folder named not UTF-8")
        << QByteArray("file://@/bad%FFdir/f") << none << notText;
    QTest::newRow("a path over PATH_MAX") << QByteArray("file://@/" + QByteArray(PATH_MAX, 'x'))
                                          << none << qt_error_string(ENAMETOOLONG);
    QTest::newRow("a NUL byte") << QByteArray("file://@/sub%00/a.txt") << none << "NUL";
    QTest::newRow("another computer")
        << QByteArray("file://otherhost/share/x") << none << "another computer";
    QTest::newRow("a share url") << QByteArray("smb://server/share") << none << "not a file";
    QTest::newRow("a file as a folder")
        << QByteArray("file://@/sub/a.txt/") << none << qt_error_string(ENOTDIR);
    QTest::newRow("a FIFO") << QByteArray("file://@/fifo") << none << "neither a folder nor a file";
    QTest::newRow("a socket") << QByteArray("file://@/socket") << none
                              << "neither a folder nor a file";
    // Only looked at, never opened.
    QTest::newRow("a device") << QByteArray("file:///dev/null") << none
                              << "neither a folder nor a file";
}

void tst_DropRules::examine()
{
    QFETCH(QByteArray, url);
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    DropDir dir;
    folder.replace(u'@', dir.path());
    const QUrl dropped = dir.url(url);
    QVERIFY2(DropRules::acceptsDrop({ dropped }, Qt::CopyAction), qPrintable(dropped.toString()));

    const DropRules::Dropped result = DropRules::examine(dropped);
    QCOMPARE(result.folder, folder);
    QCOMPARE(result.isRefused(), folder.isEmpty());
    if (folder.isEmpty())
        QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    else
        QVERIFY(result.reason.isNull());

    // A path given on the command line, as its bytes, full or from the
    // working folder, adds the same or is refused for the same reason.
    if (!url.startsWith("file://@/") && !url.startsWith("file:///dev"))
        return;
    const QByteArray path
        = QByteArray::fromPercentEncoding(url.mid(7)).replace("@", dir.encodedPath());
    QByteArray relative = QByteArray::fromPercentEncoding(url.mid(9));
    while (relative.startsWith('/'))
        relative.remove(0, 1);
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QList<DropRules::Dropped> given
        = DropRules::examinePaths({ path, url.startsWith("file://@") ? relative : path });
    QVERIFY(QDir::setCurrent(working));
    for (const DropRules::Dropped &argument : given) {
        QCOMPARE(argument.folder, folder);
        QVERIFY2(
            argument.reason.contains(reason), argument.dropped + ": " + argument.reason.toUtf8());
    }
}

void tst_DropRules::oneWarningNamesWhatWasRefused()
{
    DropDir dir;
    const QList<DropRules::Dropped> drop
        = DropRules::examine({ dir.url("file://@/sub/a.txt"), dir.url("file://@/gone"),
            dir.url("file://@/bad%FFdir"), dir.url("file://otherhost/share/x"),
            QUrl(QStringLiteral("http://ann:secret@example.org/x")), dir.url("file://@/dir.txt") });
    QCOMPARE(drop.size(), 6);
    const QString warning = DropRules::refusalWarning(drop);
    // Each refused one as the lists would show it, its reason on the next line.
    for (const QString &named : { dir.path() + "/gone\n" + qt_error_string(ENOENT),
             dir.path() + QStringLiteral("/bad\uFFFDdir\nThe folder's name is not valid UTF-8"),
             QStringLiteral("file://otherhost/share/x\nIt is on another computer"),
             QStringLiteral("http://example.org/x\nIt is not a file") })
        QVERIFY2(warning.contains(named), qPrintable(warning));
    QVERIFY2(!warning.contains(dir.path() + "/sub") && !warning.contains("dir.txt")
            && !warning.contains("secret"),
        qPrintable(warning));
    QCOMPARE(DropRules::refusalWarning({ drop.first(), drop.last() }), QString());

    // An empty argument names nothing, not the working folder; the warning
    // says where the paths came from.
    const QList<DropRules::Dropped> given = DropRules::examinePaths({ QByteArray() });
    QVERIFY(given.first().isRefused());
    const QString argumentWarning = DropRules::refusalWarning(given, DropRules::CommandLine);
    QVERIFY2(argumentWarning.contains("paths given to Quillmere")
            && argumentWarning.contains(qt_error_string(ENOENT)),
        qPrintable(argumentWarning));
}

QTEST_MAIN(tst_DropRules)
#include "tst_droprules.moc"
