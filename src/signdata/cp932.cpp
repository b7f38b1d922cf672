#include "signdata/cp932.h"

#include <algorithm>

namespace {

const char codec[] = "windows-31j";

// ICU decodes 0x1A as U+001C, 0x1C as U+007F and 0x7F as U+001A; Windows
// and the C library take each byte as itself. The same rotation, run one
// way before encoding and the other way after decoding, undoes it.
char16_t toIcu(char16_t c)
{
    switch (c) {
    case 0x1A: return 0x1C;
    case 0x1C: return 0x7F;
    case 0x7F: return 0x1A;
    }
    return c;
}

char16_t fromIcu(char16_t c)
{
    switch (c) {
    case 0x1C: return 0x1A;
    case 0x7F: return 0x1C;
    case 0x1A: return 0x7F;
    }
    return c;
}

char16_t windowsChar(char16_t c)
{
    switch (c) {
    case 0x301C: return 0xFF5E; // 〜 wave dash
    case 0x2212: return 0xFF0D; // − minus sign
    case 0x2016: return 0x2225; // ‖ double vertical line
    case 0x2014: return 0x2015; // — em dash
    case 0x00A2: return 0xFFE0; // ¢
    case 0x00A3: return 0xFFE1; // £
    case 0x00AC: return 0xFFE2; // ¬
    case 0x00A5: return 0x005C; // ¥, the byte 0x5C that Japanese fonts draw so
    case 0x203E: return 0x007E; // ‾, the byte 0x7E
    }
    return c;
}

} // namespace

namespace Cp932 {

QString windowsForm(QString text)
{
    for (QChar &c : text)
        c = QChar(windowsChar(c.unicode()));
    return text;
}

Decoder::Decoder() : m_decoder(codec, QStringConverter::Flag::Stateless) { }

bool Decoder::decode(QByteArrayView bytes, QString *text)
{
    // Plain ASCII needs no table (every byte below 0x80 stands for itself);
    // most items, codes, numbers and file names, are nothing else.
    bool ascii = true;
    for (char b : bytes) {
        if (uchar(b) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        *text = QString::fromLatin1(bytes);
        return true;
    }
    // A decoder that met an error is not used again: the read stops.
    QString decoded = m_decoder.decode(bytes);
    if (m_decoder.hasError())
        return false;
    for (QChar &c : decoded)
        c = QChar(fromIcu(c.unicode()));
    *text = std::move(decoded);
    return true;
}

Encoder::Encoder() : m_encoder(codec, QStringConverter::Flag::Stateless) { }

bool Encoder::encode(const QString &text, QByteArray *bytes)
{
    // One pass over a copy: the Windows forms, then ICU's control bytes.
    QString prepared = text;
    for (QChar &c : prepared)
        c = QChar(toIcu(windowsChar(c.unicode())));
    QByteArray encoded = m_encoder.encode(prepared);
    if (m_encoder.hasError()) {
        // Qt's reset leaves ICU's error standing: a new converter starts
        // clean.
        m_encoder = QStringEncoder(codec, QStringConverter::Flag::Stateless);
        return false;
    }
    *bytes = std::move(encoded);
    return true;
}

bool encode(const QString &text, QByteArray *bytes)
{
    return Encoder().encode(text, bytes);
}

bool mayHaveOtherCode(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar lead = uchar(bytes[i]);
        if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)))
            continue; // a character of one byte
        if (++i == bytes.size())
            break;
        const uchar trail = uchar(bytes[i]);
        // NEC's mathematical signs that JIS has too (≒ 87 90 …), the
        // NEC-selected IBM extensions (ED, EE), and IBM's Roman numerals and
        // signs that NEC's row 13 or JIS has too (Ⅰ FA 4A …, ∵ FA 5B).
        if ((lead == 0x87 && trail >= 0x90 && trail <= 0x9C) || lead == 0xED || lead == 0xEE
            || (lead == 0xFA && trail >= 0x4A && trail <= 0x5B))
            return true;
    }
    return false;
}

QString firstUnencodable(const QString &text)
{
    // Every character below 0x80 stands for itself, and most items (codes,
    // numbers, file names) hold nothing else.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return QString();
    // ICU writes a few characters in the bytes of another one without
    // calling it an error (U+F86F as 87 82, which reads back as №): only
    // reading the bytes back tells. Characters with a Windows form read back
    // in that form, as they are stored.
    Encoder encoder;
    Decoder decoder;
    const auto readsBack = [&](const QString &part) {
        QByteArray bytes;
        QString back;
        if (!encoder.encode(part, &bytes))
            return false;
        if (!decoder.decode(bytes, &back)) {
            decoder = Decoder(); // one that met an error is not used again
            return false;
        }
        return back == windowsForm(part);
    };
    if (readsBack(text))
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, len);
        if (!readsBack(one))
            return one;
        i += len - 1;
    }
    return QString();
}

} // namespace Cp932
