#pragma once

#include <QString>

// A name in Latin letters from its reading, as a roll sign prints it under
// the name: Hepburn, long vowels written plain, the first letter a capital
// (東京 Tokyo, 大船 Ofuna). The reading comes from the system's kana-kanji
// dictionary, which keeps its state in one place: the calls take turns, from
// any thread.
class LatinReading
{
public:
    // Empty when the text has nothing to read (no kana or kanji) or a
    // character whose reading the dictionary does not know.
    static QString of(const QString &text);

    // The romanization the dictionary gives, written as a sign has it:
    // "toukyou" becomes "Tokyo", "su^pa^" "Supa".
    static QString signForm(const QString &romanized);
};
