#include "foundation/CodePage.h"

#include "platform/Text.h"

#include <array>

namespace {

struct Recoding {
    char16_t latin1; // the Windows-1252 code, which equals Latin-1 for all of these
    unsigned char cp850;
};

// Only these are recoded; every other character goes out as its Windows-1252 byte.
// clang-format off
constexpr std::array<Recoding, 61> kRecodings{{
    // capitals
    {u'À', 0xB7}, {u'Á', 0xB5}, {u'Â', 0xB6}, {u'Ã', 0xC7}, {u'Ä', 0x8E}, {u'Ç', 0x80}, {u'È', 0xD4},
    {u'É', 0x90}, {u'Ê', 0xD2}, {u'Ë', 0xD3}, {u'Ì', 0xDE}, {u'Í', 0xD6}, {u'Î', 0xD7}, {u'Ï', 0xD8},
    {u'Ñ', 0xA5}, {u'Ò', 0xE3}, {u'Ó', 0xE0}, {u'Ô', 0xE2}, {u'Õ', 0xE5}, {u'Ö', 0x99}, {u'Ù', 0xEB},
    {u'Ú', 0xE9}, {u'Û', 0xEA}, {u'Ü', 0x9A}, {u'Ý', 0xED},
    // small letters
    {u'à', 0x85}, {u'á', 0xA0}, {u'â', 0x83}, {u'ã', 0xC6}, {u'ä', 0x84}, {u'ç', 0x87}, {u'è', 0x8A},
    {u'é', 0x82}, {u'ê', 0x88}, {u'ë', 0x89}, {u'ì', 0x8D}, {u'í', 0xA1}, {u'î', 0x8C}, {u'ï', 0x8B},
    {u'ñ', 0xA4}, {u'ò', 0x95}, {u'ó', 0xA2}, {u'ô', 0x93}, {u'õ', 0xE4}, {u'ö', 0x94}, {u'ù', 0x97},
    {u'ú', 0xA3}, {u'û', 0x96}, {u'ü', 0x81}, {u'ý', 0xEC}, {u'ÿ', 0x98},
    // signs
    {u'¹', 0xFB}, {u'²', 0xFD}, {u'³', 0xFC}, {u'£', 0x9C}, {u'¢', 0xBD}, {u'¬', 0xAA}, {u'§', 0xF5},
    {u'ª', 0xA6}, {u'º', 0xA7}, {u'°', 0xF8},
}};
// clang-format on

} // namespace

int ConverteCaracter(int& codigo) {
    for (const Recoding& r : kRecodings)
        if (codigo == r.latin1) {
            codigo = r.cp850;
            return codigo;
        }
    codigo = -1;
    return -1;
}

QByteArray ConverteTexto(const QString& texto) {
    // A letter typed or pasted as letter and accent has one byte only once composed.
    QByteArray out = platform::toCp1252(texto.normalized(QString::NormalizationForm_C));
    for (char& byte : out) {
        int codigo = static_cast<unsigned char>(byte);
        if (ConverteCaracter(codigo) != -1) byte = static_cast<char>(codigo);
    }
    return out;
}
