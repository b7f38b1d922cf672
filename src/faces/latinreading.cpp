#include "faces/latinreading.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <cerrno>
#include <dlfcn.h>
#include <iconv.h>

// A C library whose header does not say so itself.
extern "C" {
#include <libkakasi.h>
}

namespace {

// The dictionary keeps its options and its open files in globals of its
// own: every call, and the setting up before the first, holds this.
QMutex dictionaryLock;
bool dictionaryReady = false;

// The library is opened when a reading is first asked for: the editor
// starts without it, most sessions make no face, and a system without it
// gives no readings rather than no editor.
struct Dictionary
{
    decltype(&kakasi_getopt_argv) getoptArgv = nullptr;
    decltype(&kakasi_do) convert = nullptr;
    decltype(&kakasi_free) release = nullptr;

    bool isOpen() const { return getoptArgv && convert && release; }
};

const Dictionary &dictionary()
{
    static const Dictionary opened = [] {
        Dictionary d;
        void *library = dlopen("libkakasi.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return d;
        // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's way
        d.getoptArgv = reinterpret_cast<decltype(&kakasi_getopt_argv)>(dlsym(library, "kakasi_getopt_argv"));
        d.convert = reinterpret_cast<decltype(&kakasi_do)>(dlsym(library, "kakasi_do"));
        d.release = reinterpret_cast<decltype(&kakasi_free)>(dlsym(library, "kakasi_free"));
        // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
        return d;
    }();
    return opened;
}

// The dictionary reads EUC-JP. Empty when a character has no place there
// (the reading of such a character is not known either).
QByteArray toEucJp(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t converter = iconv_open("EUC-JP", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out(utf8.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *to = out.data();
    size_t outLeft = size_t(out.size());
    const size_t converted = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    if (converted == size_t(-1) || inLeft != 0)
        return {};
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

bool isJapanese(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30ff) || (u >= 0x3400 && u <= 0x9fff) || (u >= 0xf900 && u <= 0xfaff)
        || c.isSurrogate();
}

QString romanize(const QByteArray &eucJp)
{
    QMutexLocker locker(&dictionaryLock);
    const Dictionary &kakasi = dictionary();
    if (!kakasi.isOpen())
        return {};
    if (!dictionaryReady) {
        // Kanji, hiragana, katakana and the wide letters to Latin, in
        // Hepburn; EUC-JP in and out.
        std::array<char *, 8> arguments{const_cast<char *>("kakasi"), const_cast<char *>("-ieuc"),
                                        const_cast<char *>("-oeuc"),  const_cast<char *>("-Ja"),
                                        const_cast<char *>("-Ha"),    const_cast<char *>("-Ka"),
                                        const_cast<char *>("-Ea"),    const_cast<char *>("-rhepburn")};
        kakasi.getoptArgv(int(arguments.size()), arguments.data());
        dictionaryReady = true;
    }
    QByteArray text = eucJp;
    char *result = kakasi.convert(text.data());
    if (!result)
        return {};
    const QByteArray out(result);
    kakasi.release(result);
    // Unknown characters come back as they went in, bytes of EUC-JP.
    for (const char c : out) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return {};
    }
    return QString::fromLatin1(out);
}

} // namespace

QString LatinReading::signForm(const QString &romanized)
{
    QString plain;
    for (qsizetype i = 0; i < romanized.size(); ++i) {
        const QChar c = romanized.at(i);
        // The dictionary's mark of a long vowel (ー) is dropped, and so is
        // the second letter of a long o or u: Tokyo, not Toukyou.
        if (c == u'^')
            continue;
        const QChar next = i + 1 < romanized.size() ? romanized.at(i + 1) : QChar();
        plain.append(c);
        if ((c == u'o' && (next == u'o' || next == u'u')) || (c == u'u' && next == u'u'))
            ++i;
    }
    plain = plain.simplified();
    if (!plain.isEmpty())
        plain[0] = plain.at(0).toUpper();
    return plain;
}

QString LatinReading::of(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A name that has Latin letters already carries its Latin name.
    const auto isLatin = [](QChar c) { return c.isLetter() && c.script() == QChar::Script_Latin; };
    if (std::none_of(trimmed.begin(), trimmed.end(), isJapanese)
        || std::any_of(trimmed.begin(), trimmed.end(), isLatin))
        return {};
    const QByteArray eucJp = toEucJp(trimmed);
    if (eucJp.isEmpty())
        return {};
    return signForm(romanize(eucJp));
}
