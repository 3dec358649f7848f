#pragma once

#include <QString>

namespace common {

// The text of a promissory note's value in reais, in Portuguese: "um real",
// "dois mil, trezentos e quarenta e cinco reais", "um milhão de reais",
// "vinte e um reais e cinco centavos". Up to 999 trilhões; a larger value reads
// "Erro: valor superior a 999 trilhões.". Cents are the fraction rounded half to even;
// cents that round to a whole real carry into the reais, and a negative value reads
// "menos " before the words of its size (but never "menos zero" or "menos Erro: ...").
QString amountInWords(double value);

} // namespace common
