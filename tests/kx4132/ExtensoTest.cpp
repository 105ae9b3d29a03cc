#include "kx4132/Extenso.h"

#include <gtest/gtest.h>

using kx4132::amountInWords;

namespace {

QString reais(qint64 cents) {
    return amountInWords(cents, QStringLiteral("real"), QStringLiteral("reais"));
}

} // namespace

TEST(Extenso, AmountsInWords) {
    struct Case {
        qint64 cents;
        const char* words;
    } cases[] = {
        {1, "Um Centavo"},
        {99, "Noventa e Nove Centavos"},
        {100, "Um Real"},
        {101, "Um Real e Um Centavo"},
        {200, "Dois Reais"},
        {1'400, "Quatorze Reais"},
        {1'600, "Dezesseis Reais"},
        {1'700, "Dezessete Reais"},
        {1'900, "Dezenove Reais"},
        {10'000, "Cem Reais"},
        {10'110, "Cento e Um Reais e Dez Centavos"},
        {30'000, "Trezentos Reais"},
        {100'000, "Mil Reais"},
        {100'100, "Mil e Um Reais"},
        {110'000, "Mil e Cem Reais"},
        {123'456, "Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos"},
        {999'999, "Nove Mil, Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos"},
        {2'100'000, "Vinte e Um Mil Reais"},
        {25'005'000, "Duzentos e Cinquenta Mil e Cinquenta Reais"},
        {100'000'000, "Um Milhão de Reais"},
        {100'000'100, "Um Milhão e Um Reais"},
        {120'000'000, "Um Milhão e Duzentos Mil Reais"},
        {125'000'000, "Um Milhão, Duzentos e Cinquenta Mil Reais"},
        {200'000'002, "Dois Milhões de Reais e Dois Centavos"},
        {10'000'000'000, "Cem Milhões de Reais"},
        {100'000'000'000, "Um Bilhão de Reais"},
        {300'000'300'000, "Três Bilhões e Três Mil Reais"},
        {999'999'999'999,
         "Nove Bilhões, Novecentos e Noventa e Nove Milhões, Novecentos e Noventa e Nove Mil, "
         "Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos"},
        {0, "Zero Reais"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reais(c.cents), QString::fromUtf8(c.words)) << c.cents;
}

TEST(Extenso, OutsideTheRangeAnswersNothing) {
    EXPECT_TRUE(reais(-1).isEmpty());
    EXPECT_TRUE(reais(kx4132::kMaxAmountCents + 1).isEmpty());
}

TEST(Extenso, CurrencyNamesAreCapitalised) {
    EXPECT_EQ(amountInWords(100, QStringLiteral("dólar"), QStringLiteral("dólares")),
              QStringLiteral("Um Dólar"));
    EXPECT_EQ(amountInWords(250, QStringLiteral("peso de prata"), QStringLiteral("pesos de prata")),
              QStringLiteral("Dois Pesos de Prata e Cinquenta Centavos"));
    EXPECT_EQ(kx4132::capitaliseWords(QStringLiteral("e DE ação")), QStringLiteral("e de Ação"));
}
