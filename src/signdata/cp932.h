#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

// Text to and from the Japanese Windows code page as Windows and the display
// program have it. ICU's table alone differs in two ways: it swaps the
// control bytes 0x1A, 0x1C and 0x7F, and it refuses the JIS forms of nine
// characters that Linux input methods type where Windows has others.
namespace Cp932 {

// The same text with each of those nine characters in its Windows form
// (U+301C WAVE DASH becomes U+FF5E, U+00A5 YEN SIGN the byte 0x5C …), so
// that what is stored reads back from a file unchanged.
QString windowsForm(QString text);

// Decodes the pieces of one file, one after the other; each piece stands
// alone, so a character cut off at a piece's end is an error.
class Decoder
{
public:
    Decoder();
    // False when a byte sequence is not CP932.
    bool decode(QByteArrayView bytes, QString *text);

private:
    QStringDecoder m_decoder;
};

// Encodes pieces of text in their Windows form, one after the other.
class Encoder
{
public:
    Encoder();
    // False when a character has no CP932 form at all.
    bool encode(const QString &text, QByteArray *bytes);

private:
    QStringEncoder m_encoder;
};

// Encodes text in its Windows form; false when a character has no CP932
// form at all.
bool encode(const QString &text, QByteArray *bytes);

// True when the bytes may hold a character that the encoder writes in
// other bytes: CP932 has two codes for some characters (NEC's and IBM's
// extensions), and the encoder writes only one of them. Bytes without
// such a character come back from decoding and encoding as they were.
bool mayHaveOtherCode(QByteArrayView bytes);

// The first character that CP932 cannot hold as it is: one without a CP932
// form, or one written in the bytes of another character, which a file
// would read back as that one. Empty text when every character reads back
// (in its Windows form).
QString firstUnencodable(const QString &text);

} // namespace Cp932
