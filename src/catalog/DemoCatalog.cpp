/*
 * Builds an in-memory demonstration laboratory (sections, materials, tubes, price tables, plans,
 * councils, professionals, a company, stock categories, suppliers, exams with report lines,
 * observations and abbreviations, and exam groups) and writes it into a database without exams.
 * load() refuses a database that has exams, then runs write() in one transaction and commits.
 * write() inserts reference rows only where one with the same key is absent, but inserts exams,
 * their lines and group members unconditionally, relying on load()'s check. exams() rebuilds the
 * same list on every call, and most rows carry the network code from the first LABORATO row.
 */
#include "catalog/DemoCatalog.h"

#include "common/UserError.h"
#include "data/Db.h"

#include <QList>
#include <QStringList>



using namespace Qt::Literals::StringLiterals;

namespace catalog {

namespace {

// One report line. Qualitative lines (a text result) keep the limits 0 and carry their
// usual result as the default; headings take no value.
struct Line
{
    // The line's label on the report, stored in DEFINE.TEXTO.
    QString texto;
    QString unidade;
    QString normal;
    // Lower and upper limits, written to LIM and LSM; qualitative lines and headings leave both 0.
    double lim = 0;
    double lsm = 0;
    // Set to 0 only by heading(); every other builder sets 1.
    int aparece = 1;
    // The name formulas use for this line's value, such as "leuc" for the leukocytes.
    QString variavel;
    // Empty for a typed value, "C" for a computed line, "H" for a differential.
    QString tipo;
    QString formula;
    // Written to the DEFINE column, and as null when empty.
    QString padrao;
};

// A heading carries only its text: no unit, limits, variable or formula.
Line heading(const QString &texto)
{
    Line l;
    l.texto = texto;
    l.aparece = 0;
    return l;
}

// A typed numeric line; the variable is needed only when a formula elsewhere reads it.
Line value(const QString &texto, const QString &unidade, const QString &normal, double lim, double lsm,
           const QString &variavel = {})
{
    return Line{texto, unidade, normal, lim, lsm, 1, variavel, {}, {}, {}};
}

// A line computed from the exam's variables (type "C" of the formula rules).
Line computed(const QString &texto, const QString &unidade, const QString &normal, double lim, double lsm,
              const QString &formula)
{
    // The formula is text over the variables of the same exam: "ht/hem*10" with ht 45 and hem 5.0
    // gives a VCM of 90.
    return Line{texto, unidade, normal, lim, lsm, 1, {}, QStringLiteral("C"), formula, {}};
}

// A percentage typed by the technician whose absolute count (second value, type "H") is
// computed from the leukocytes.
Line differential(const QString &texto, const QString &normal, double lim, double lsm, const QString &variavel)
{
    // The formula scales the leukocyte count by this percentage: "leuc*bast/100" with 8000
    // leukocytes and 3 % gives 240.
    return Line{texto, QStringLiteral("%"), normal, lim, lsm, 1, variavel, QStringLiteral("H"),
                QStringLiteral("leuc*") + variavel + QStringLiteral("/100"), {}};
}

Line qualitative(const QString &texto, const QString &normal, const QString &padrao = {})
{
    // Limits stay 0; the usual result travels as the default only when one is given.
    return Line{texto, {}, normal, 0, 0, 1, {}, {}, {}, padrao};
}

// A short code the technician types and the text it stands for on the report.
struct Abbreviation
{
    QString code;
    QString text;
};

struct Exam
{
    QString code;
    QString name;
    QString section;
    QString material;
    QString tube;
    QString volume;
    // Written to EXAME.PRAZO; most exams keep 1, a few raise it to 2 or 3.
    int prazo = 1;
    int impressao = 0; // 1: reported on a page of its own (and on the special work maps)
    // A sex code; PSA is set to "M" and Beta-HCG to "F", every other exam keeps "A".
    QString sexo = QStringLiteral("A");
    QString jejum;
    double amb = 0;      // US units in the AMB 92 table
    double propria = 0;  // reais in the laboratory's own table
    // Decides which price table fills TAB1/CH1: the laboratory's own when true, AMB 92 when false.
    bool ownTableFirst = false;
    QList<Line> lines;
    // When empty, no OBSERV row is written for the exam.
    QString observation;
    // Written in list order, numbered from 1 in CONTROLE.
    QList<Abbreviation> abbreviations;
};

// These six texts are both the exams' materials and the MATERIAL rows write() inserts, so they
// must stay identical.
const QString kSoro = QStringLiteral("SORO");
const QString kSangue = QStringLiteral("SANGUE TOTAL (EDTA)");
const QString kFluoretado = QStringLiteral("PLASMA FLUORETADO");
const QString kCitrato = QStringLiteral("PLASMA CITRATADO");
const QString kUrina = QStringLiteral("URINA - 1ª MICÇÃO DA MANHÃ (JATO MÉDIO)");
const QString kFezes = QStringLiteral("FEZES");

// The default preparation passed by simple() when none is given.
const QString kJejum8 = QStringLiteral("Jejum de 8 horas. Água liberada.");
const QString kJejum4 = QStringLiteral("Jejum de 4 horas recomendado.");

// The three answers shared by every serology exam; a fresh list per call.
QList<Abbreviation> serology()
{
    return {{QStringLiteral("NR"), QStringLiteral("NÃO REAGENTE")},
            {QStringLiteral("R"), QStringLiteral("REAGENTE")},
            {QStringLiteral("IND"), QStringLiteral("INDETERMINADO")}};
}

Exam simple(const QString &code, const QString &name, const QString &section, const QString &material,
            const QString &tube, double amb, double propria, Line line, const QString &jejum = kJejum4)
{
    Exam e;
    e.code = code;
    e.name = name;
    e.section = section;
    e.material = material;
    e.tube = tube;
    // Only the "EDTA" tube defaults to 4 ML; every other tube gets 5 ML until an exam sets its own
    // volume.
    e.volume = tube == QStringLiteral("EDTA") ? QStringLiteral("4 ML") : QStringLiteral("5 ML");
    e.jejum = jejum;
    e.amb = amb;
    e.propria = propria;
    // The first line only; multi-line exams append the rest to lines afterwards.
    e.lines = {std::move(line)};
    return e;
}

// The order here is the order exams are inserted; the returned list holds 40 exams.
QList<Exam> exams()
{
    QList<Exam> list;

    // The blood count starts from a heading, so "ERITROGRAMA" comes before any value.
    Exam hemo = simple(QStringLiteral("HEMO"), QStringLiteral("HEMOGRAMA COMPLETO"), QStringLiteral("HEM"), kSangue,
                       QStringLiteral("EDTA"), 40, 25, heading(QStringLiteral("ERITROGRAMA")),
                       QStringLiteral("Jejum não obrigatório."));
    // Variables hem, hb, ht and leuc feed the computed indices and the absolute differential
    // counts below.
    hemo.lines << value(u"Hemácias"_s, u"milhões/µL"_s, u"Homens: 4,50 a 5,90 / Mulheres: 4,00 a 5,20 milhões/µL"_s, 4.0, 5.9, u"hem"_s)
               << value(u"Hemoglobina"_s, u"g/dL"_s, u"Homens: 13,5 a 17,5 / Mulheres: 12,0 a 15,5 g/dL"_s, 12.0, 17.5, u"hb"_s)
               << value(u"Hematócrito"_s, u"%"_s, u"Homens: 41 a 53 / Mulheres: 36 a 46 %"_s, 36, 53, u"ht"_s)
               << computed(u"VCM"_s, u"fL"_s, u"80 a 100 fL"_s, 80, 100, u"ht/hem*10"_s)
               << computed(u"HCM"_s, u"pg"_s, u"27 a 33 pg"_s, 27, 33, u"hb/hem*10"_s)
               << computed(u"CHCM"_s, u"g/dL"_s, u"32 a 36 g/dL"_s, 32, 36, u"hb/ht*100"_s)
               << value(u"RDW"_s, u"%"_s, u"11,5 a 14,5 %"_s, 11.5, 14.5)
               << heading(u"LEUCOGRAMA"_s)
               << value(u"Leucócitos"_s, u"/µL"_s, u"4.000 a 11.000 /µL"_s, 4000, 11000, u"leuc"_s)
               << differential(u"Bastonetes"_s, u"0 a 5 % (0 a 500 /µL)"_s, 0, 5, u"bast"_s)
               << differential(u"Segmentados"_s, u"40 a 70 % (1.600 a 7.700 /µL)"_s, 40, 70, u"seg"_s)
               << differential(u"Eosinófilos"_s, u"1 a 5 % (40 a 500 /µL)"_s, 1, 5, u"eos"_s)
               << differential(u"Basófilos"_s, u"0 a 2 % (0 a 200 /µL)"_s, 0, 2, u"baso"_s)
               << differential(u"Linfócitos"_s, u"20 a 45 % (1.000 a 4.000 /µL)"_s, 20, 45, u"linf"_s)
               << differential(u"Monócitos"_s, u"2 a 10 % (80 a 1.000 /µL)"_s, 2, 10, u"mono"_s)
               << heading(u"PLAQUETOGRAMA"_s)
               << value(u"Plaquetas"_s, u"/µL"_s, u"150.000 a 450.000 /µL"_s, 150000, 450000);
    // Lines are stored in this order, which is the order they appear under the exam.
    list << hemo;

    list << simple(u"GLI"_s, u"GLICOSE"_s, u"BIO"_s, kFluoretado, u"FLUOR"_s, 15, 10,
                   value(u"Glicose"_s, u"mg/dL"_s, u"Normal: 70 a 99 / Pré-diabetes: 100 a 125 / Diabetes: 126 ou mais mg/dL"_s, 70, 99),
                   kJejum8);

    Exam hba1 = simple(u"HBA1"_s, u"HEMOGLOBINA GLICADA (HbA1c)"_s, u"BIO"_s, kSangue, u"EDTA"_s, 60, 35,
                       value(u"Hemoglobina glicada"_s, u"%"_s, u"Normal: até 5,6 / Pré-diabetes: 5,7 a 6,4 / Diabetes: 6,5 ou mais %"_s, 4.0, 5.6, u"a1c"_s),
                       u"Jejum não obrigatório."_s);
    // Reads the a1c variable of the line above; its constants are written with comma decimals as
    // they stand.
    hba1.lines << computed(u"Glicose média estim."_s, u"mg/dL"_s, u"Glicose média estimada dos últimos 3 meses (ADAG)"_s, 0, 114, u"28,7*a1c-46,7"_s);
    list << hba1;

    list << simple(u"URE"_s, u"UREIA"_s, u"BIO"_s, kSoro, u"SORO"_s, 15, 10, value(u"Ureia"_s, u"mg/dL"_s, u"10 a 50 mg/dL"_s, 10, 50));
    list << simple(u"CRE"_s, u"CREATININA"_s, u"BIO"_s, kSoro, u"SORO"_s, 15, 10,
                   value(u"Creatinina"_s, u"mg/dL"_s, u"Homens: 0,70 a 1,30 / Mulheres: 0,60 a 1,10 mg/dL"_s, 0.6, 1.3));
    list << simple(u"AUR"_s, u"ÁCIDO ÚRICO"_s, u"BIO"_s, kSoro, u"SORO"_s, 15, 12,
                   value(u"Ácido úrico"_s, u"mg/dL"_s, u"Homens: 3,4 a 7,0 / Mulheres: 2,4 a 5,7 mg/dL"_s, 2.4, 7.0));

    Exam col = simple(u"COL"_s, u"COLESTEROL TOTAL E FRAÇÕES"_s, u"BIO"_s, kSoro, u"SORO"_s, 60, 40,
                      value(u"Colesterol total"_s, u"mg/dL"_s, u"Desejável: inferior a 190 mg/dL"_s, 0, 190, u"ct"_s),
                      u"Jejum de 12 horas para o cálculo do LDL. Evitar bebida alcoólica nas 72 horas anteriores."_s);
    // ct, hdl and tg feed the three computed lines; the LDL line subtracts tg/5, the same value as
    // the VLDL line.
    col.lines << value(u"HDL colesterol"_s, u"mg/dL"_s, u"Desejável: superior a 40 mg/dL"_s, 40, 200, u"hdl"_s)
              << value(u"Triglicerídeos"_s, u"mg/dL"_s, u"Desejável: inferior a 150 mg/dL (com jejum)"_s, 0, 150, u"tg"_s)
              << computed(u"VLDL colesterol"_s, u"mg/dL"_s, u"Até 30 mg/dL"_s, 0, 30, u"tg/5"_s)
              << computed(u"LDL colesterol"_s, u"mg/dL"_s, u"Desejável: inferior a 130 mg/dL (meta conforme o risco cardiovascular)"_s, 0, 130, u"ct-hdl-tg/5"_s)
              << computed(u"Colesterol não-HDL"_s, u"mg/dL"_s, u"Desejável: inferior a 160 mg/dL"_s, 0, 160, u"ct-hdl"_s);
    // Stored once per exam in OBSERV, apart from the report lines.
    col.observation = u"LDL colesterol calculado pela equação de Friedewald (LDL = CT - HDL - TG/5), válida para "
                      u"triglicerídeos até 400 mg/dL. Referências da Atualização da Diretriz Brasileira de "
                      u"Dislipidemias (SBC, 2017)."_s;
    list << col;

    list << simple(u"TRI"_s, u"TRIGLICERÍDEOS"_s, u"BIO"_s, kSoro, u"SORO"_s, 20, 12,
                   value(u"Triglicerídeos"_s, u"mg/dL"_s, u"Desejável: inferior a 150 mg/dL (com jejum)"_s, 0, 150),
                   u"Jejum de 12 horas. Evitar bebida alcoólica nas 72 horas anteriores."_s);
    list << simple(u"TGO"_s, u"TGO (AST)"_s, u"BIO"_s, kSoro, u"SORO"_s, 15, 12,
                   value(u"TGO (AST)"_s, u"U/L"_s, u"Homens: até 40 U/L / Mulheres: até 32 U/L"_s, 0, 40));
    list << simple(u"TGP"_s, u"TGP (ALT)"_s, u"BIO"_s, kSoro, u"SORO"_s, 15, 12,
                   value(u"TGP (ALT)"_s, u"U/L"_s, u"Homens: até 41 U/L / Mulheres: até 33 U/L"_s, 0, 41));
    list << simple(u"GGT"_s, u"GAMA GT"_s, u"BIO"_s, kSoro, u"SORO"_s, 20, 15,
                   value(u"Gama GT"_s, u"U/L"_s, u"Homens: 10 a 71 U/L / Mulheres: 6 a 42 U/L"_s, 6, 71));
    list << simple(u"FAL"_s, u"FOSFATASE ALCALINA"_s, u"BIO"_s, kSoro, u"SORO"_s, 20, 15,
                   value(u"Fosfatase alcalina"_s, u"U/L"_s, u"Homens: 40 a 129 U/L / Mulheres: 35 a 104 U/L"_s, 35, 129));

    Exam bil = simple(u"BIL"_s, u"BILIRRUBINAS TOTAL E FRAÇÕES"_s, u"BIO"_s, kSoro, u"SORO"_s, 30, 18,
                      value(u"Bilirrubina total"_s, u"mg/dL"_s, u"Até 1,2 mg/dL"_s, 0, 1.2, u"bt"_s));
    bil.lines << value(u"Bilirrubina direta"_s, u"mg/dL"_s, u"Até 0,3 mg/dL"_s, 0, 0.3, u"bd"_s)
              << computed(u"Bilirrubina indireta"_s, u"mg/dL"_s, u"Até 0,9 mg/dL"_s, 0, 0.9, u"bt-bd"_s);
    list << bil;

    Exam ptf = simple(u"PTF"_s, u"PROTEÍNAS TOTAIS E FRAÇÕES"_s, u"BIO"_s, kSoro, u"SORO"_s, 30, 20,
                      value(u"Proteínas totais"_s, u"g/dL"_s, u"6,4 a 8,3 g/dL"_s, 6.4, 8.3, u"pt"_s));
    ptf.lines << value(u"Albumina"_s, u"g/dL"_s, u"3,5 a 5,2 g/dL"_s, 3.5, 5.2, u"alb"_s)
              << computed(u"Globulinas"_s, u"g/dL"_s, u"2,0 a 3,5 g/dL"_s, 2.0, 3.5, u"pt-alb"_s)
              << computed(u"Relação A/G"_s, {}, u"1,1 a 2,2"_s, 1.1, 2.2, u"alb/(pt-alb)"_s);
    list << ptf;

    list << simple(u"NA"_s, u"SÓDIO"_s, u"BIO"_s, kSoro, u"SORO"_s, 20, 15, value(u"Sódio"_s, u"mEq/L"_s, u"136 a 145 mEq/L"_s, 136, 145));
    list << simple(u"K"_s, u"POTÁSSIO"_s, u"BIO"_s, kSoro, u"SORO"_s, 20, 15, value(u"Potássio"_s, u"mEq/L"_s, u"3,5 a 5,1 mEq/L"_s, 3.5, 5.1));
    list << simple(u"CA"_s, u"CÁLCIO TOTAL"_s, u"BIO"_s, kSoro, u"SORO"_s, 20, 15, value(u"Cálcio total"_s, u"mg/dL"_s, u"8,6 a 10,3 mg/dL"_s, 8.6, 10.3));
    list << simple(u"MG"_s, u"MAGNÉSIO"_s, u"BIO"_s, kSoro, u"SORO"_s, 25, 18, value(u"Magnésio"_s, u"mg/dL"_s, u"1,6 a 2,6 mg/dL"_s, 1.6, 2.6));
    list << simple(u"FE"_s, u"FERRO SÉRICO"_s, u"BIO"_s, kSoro, u"SORO"_s, 25, 18,
                   value(u"Ferro sérico"_s, u"µg/dL"_s, u"Homens: 65 a 175 µg/dL / Mulheres: 50 a 170 µg/dL"_s, 50, 175));
    list << simple(u"CK"_s, u"CREATINOFOSFOQUINASE (CK)"_s, u"BIO"_s, kSoro, u"SORO"_s, 25, 18,
                   value(u"CK total"_s, u"U/L"_s, u"Homens: 39 a 308 U/L / Mulheres: 26 a 192 U/L"_s, 26, 308));
    list << simple(u"AMI"_s, u"AMILASE"_s, u"BIO"_s, kSoro, u"SORO"_s, 25, 18, value(u"Amilase"_s, u"U/L"_s, u"28 a 100 U/L"_s, 28, 100));
    list << simple(u"LIP"_s, u"LIPASE"_s, u"BIO"_s, kSoro, u"SORO"_s, 35, 22, value(u"Lipase"_s, u"U/L"_s, u"13 a 60 U/L"_s, 13, 60));

    Exam ferr = simple(u"FERR"_s, u"FERRITINA"_s, u"HOR"_s, kSoro, u"SORO"_s, 60, 40,
                       value(u"Ferritina"_s, u"ng/mL"_s, u"Homens: 30 a 400 ng/mL / Mulheres: 15 a 150 ng/mL"_s, 15, 400));
    // Together with TSH, T4L, VITD, B12 and the serologies other than VDRL, puts the laboratory's
    // own price in the first table slot.
    ferr.ownTableFirst = true;
    list << ferr;
    Exam tsh = simple(u"TSH"_s, u"TSH - HORMÔNIO TIREOESTIMULANTE"_s, u"HOR"_s, kSoro, u"SORO"_s, 60, 38,
                      value(u"TSH"_s, u"µUI/mL"_s, u"0,27 a 4,20 µUI/mL"_s, 0.27, 4.2));
    tsh.ownTableFirst = true;
    list << tsh;
    Exam t4l = simple(u"T4L"_s, u"T4 LIVRE"_s, u"HOR"_s, kSoro, u"SORO"_s, 60, 38,
                      value(u"T4 livre"_s, u"ng/dL"_s, u"0,93 a 1,70 ng/dL"_s, 0.93, 1.7));
    t4l.ownTableFirst = true;
    list << t4l;

    Exam psa = simple(u"PSA"_s, u"PSA TOTAL"_s, u"HOR"_s, kSoro, u"SORO"_s, 80, 50,
                      value(u"PSA total"_s, u"ng/mL"_s, u"Até 4,0 ng/mL"_s, 0, 4.0),
                      u"Abstinência sexual de 48 horas. Não andar de bicicleta ou moto nas 48 horas anteriores. "
                      u"Não colher após toque retal, cistoscopia ou biópsia de próstata."_s);
    // Overrides the "A" default, as Beta-HCG below does with "F".
    psa.sexo = u"M"_s;
    psa.observation = u"O valor de referência varia com a idade; interpretar junto ao exame clínico."_s;
    list << psa;

    Exam bhcg = simple(u"BHCG"_s, u"BETA HCG QUANTITATIVO"_s, u"HOR"_s, kSoro, u"SORO"_s, 70, 45,
                       value(u"Beta-HCG"_s, u"mUI/mL"_s, u"Não gestantes: inferior a 5,0 mUI/mL"_s, 0, 5.0),
                       u"Jejum não obrigatório. Informar a data da última menstruação."_s);
    bhcg.sexo = u"F"_s;
    // Sets the same value simple() leaves, so the exam's deadline stays 1.
    bhcg.prazo = 1;
    bhcg.observation = u"Valores orientativos na gestação (semanas após a última menstruação): 3ª semana 5,8 a 71,2; "
                       u"4ª semana 9,5 a 750; 5ª semana 217 a 7.138; 6ª semana 158 a 31.795 mUI/mL."_s;
    list << bhcg;

    Exam vitd = simple(u"VITD"_s, u"VITAMINA D (25-HIDROXI)"_s, u"HOR"_s, kSoro, u"SORO"_s, 120, 80,
                       value(u"25-OH vitamina D"_s, u"ng/mL"_s, u"Acima de 20 ng/mL: população saudável / 30 a 60 ng/mL: grupos de risco"_s, 20, 100));
    vitd.ownTableFirst = true;
    // The longest deadline in the list; B12 takes 2.
    vitd.prazo = 3;
    list << vitd;
    Exam b12 = simple(u"B12"_s, u"VITAMINA B12"_s, u"HOR"_s, kSoro, u"SORO"_s, 80, 55,
                      value(u"Vitamina B12"_s, u"pg/mL"_s, u"197 a 771 pg/mL"_s, 197, 771));
    b12.ownTableFirst = true;
    b12.prazo = 2;
    list << b12;

    Exam eas = simple(u"EAS"_s, u"URINA TIPO I (EAS)"_s, u"URI"_s, kUrina, u"URI"_s, 15, 15,
                      heading(u"EXAME FÍSICO"_s),
                      u"Colher a primeira urina da manhã, desprezando o primeiro jato, após higiene íntima com água e sabão."_s);
    // Replaces the 5 ML that simple() gives every tube other than EDTA.
    eas.volume = u"20 ML"_s;
    // The only exam in the list with impressao 1.
    eas.impressao = 1;
    // Each qualitative line carries its usual answer as the default, in the upper case the
    // abbreviations also use.
    eas.lines << qualitative(u"Cor"_s, u"Amarelo citrino"_s, u"AMARELO CITRINO"_s)
              << qualitative(u"Aspecto"_s, u"Límpido"_s, u"LÍMPIDO"_s)
              << value(u"Densidade"_s, {}, u"1,005 a 1,030"_s, 1.005, 1.030)
              << value(u"pH"_s, {}, u"5,0 a 8,0"_s, 5.0, 8.0)
              << heading(u"EXAME QUÍMICO"_s)
              << qualitative(u"Proteínas"_s, u"Negativo"_s, u"NEGATIVO"_s)
              << qualitative(u"Glicose"_s, u"Negativo"_s, u"NEGATIVO"_s)
              << qualitative(u"Corpos cetônicos"_s, u"Negativo"_s, u"NEGATIVO"_s)
              << qualitative(u"Hemoglobina"_s, u"Negativo"_s, u"NEGATIVO"_s)
              << qualitative(u"Bilirrubina"_s, u"Negativo"_s, u"NEGATIVO"_s)
              << qualitative(u"Urobilinogênio"_s, u"Normal (até 1,0 mg/dL)"_s, u"NORMAL"_s)
              << qualitative(u"Nitrito"_s, u"Negativo"_s, u"NEGATIVO"_s)
              << heading(u"SEDIMENTOSCOPIA"_s)
              << value(u"Leucócitos"_s, u"/campo"_s, u"Até 5 por campo"_s, 0, 5)
              << value(u"Hemácias"_s, u"/campo"_s, u"Até 3 por campo"_s, 0, 3)
              << qualitative(u"Células epiteliais"_s, u"Raras"_s, u"RARAS"_s)
              << qualitative(u"Cilindros"_s, u"Ausentes"_s, u"AUSENTES"_s)
              << qualitative(u"Cristais"_s, u"Ausentes"_s, u"AUSENTES"_s)
              << qualitative(u"Filamentos de muco"_s, u"Ausentes"_s, u"AUSENTES"_s)
              << qualitative(u"Bactérias"_s, u"Ausentes ou raras"_s, u"RARAS"_s);
    // Codes the technician can type; several texts repeat the defaults above, such as "AMARELO
    // CITRINO".
    eas.abbreviations = {{u"NEG"_s, u"NEGATIVO"_s}, {u"POS"_s, u"POSITIVO"_s},
                         {u"TR"_s, u"TRAÇOS"_s}, {u"AUS"_s, u"AUSENTES"_s},
                         {u"RAR"_s, u"RARAS"_s}, {u"NUM"_s, u"NUMEROSAS"_s},
                         {u"AC"_s, u"AMARELO CITRINO"_s}, {u"AE"_s, u"AMARELO ESCURO"_s},
                         {u"LIMP"_s, u"LÍMPIDO"_s}, {u"LT"_s, u"LIGEIRAMENTE TURVO"_s},
                         {u"TURV"_s, u"TURVO"_s}, {u"OXC"_s, u"OXALATO DE CÁLCIO"_s},
                         {u"URAM"_s, u"URATOS AMORFOS"_s}, {u"HIAL"_s, u"CILINDROS HIALINOS"_s}};
    list << eas;

    Exam epf = simple(u"EPF"_s, u"PARASITOLÓGICO DE FEZES"_s, u"PAR"_s, kFezes, u"FEZES"_s, 15, 15,
                      qualitative(u"Resultado"_s, u"Negativo"_s, u"NÃO FORAM ENCONTRADOS OVOS OU CISTOS DE PARASITAS"_s),
                      u"Colher as fezes em recipiente limpo e seco, sem contato com urina ou água do vaso. "
                      u"Não usar laxantes nos 3 dias anteriores."_s);
    // A free text in place of a volume; the column takes whatever text is given.
    epf.volume = u"AMOSTRA DO TAMANHO DE UMA NOZ"_s;
    epf.prazo = 2;
    // Appended after the result, so the method heading prints below it.
    epf.lines << heading(u"Método: Hoffman"_s);
    epf.abbreviations = {{u"NEG"_s, u"NÃO FORAM ENCONTRADOS PARASITAS"_s},
                         {u"GL"_s, u"CISTOS DE GIARDIA LAMBLIA"_s},
                         {u"EH"_s, u"CISTOS DE E. HISTOLYTICA/DISPAR"_s},
                         {u"EC"_s, u"CISTOS DE ENTAMOEBA COLI"_s},
                         {u"EN"_s, u"CISTOS DE ENDOLIMAX NANA"_s},
                         {u"AL"_s, u"OVOS DE ASCARIS LUMBRICOIDES"_s},
                         {u"TT"_s, u"OVOS DE TRICHURIS TRICHIURA"_s},
                         {u"ANC"_s, u"OVOS DE ANCILOSTOMÍDEOS"_s},
                         {u"SS"_s, u"LARVAS DE STRONGYLOIDES STERCORALIS"_s}};
    list << epf;

    // Neither line has a reference or default: the result comes only from the abbreviations.
    Exam abo = simple(u"ABO"_s, u"TIPAGEM SANGUÍNEA ABO/RH"_s, u"IMU"_s, kSangue, u"EDTA"_s, 20, 15,
                      qualitative(u"Grupo sanguíneo"_s, {}), u"Jejum não obrigatório."_s);
    abo.lines << qualitative(u"Fator Rh (D)"_s, {});
    abo.abbreviations = {{u"A"_s, u"A"_s}, {u"B"_s, u"B"_s}, {u"AB"_s, u"AB"_s}, {u"O"_s, u"O"_s},
                         {u"POS"_s, u"POSITIVO"_s}, {u"NEG"_s, u"NEGATIVO"_s}};
    list << abo;

    list << simple(u"VHS"_s, u"VHS - HEMOSSEDIMENTAÇÃO"_s, u"HEM"_s, kSangue, u"EDTA"_s, 10, 10,
                   value(u"VHS"_s, u"mm/1ª h"_s, u"Homens: até 15 mm / Mulheres: até 20 mm na 1ª hora"_s, 0, 20),
                   u"Jejum não obrigatório."_s);
    list << simple(u"PCR"_s, u"PROTEÍNA C REATIVA"_s, u"IMU"_s, kSoro, u"SORO"_s, 40, 25,
                   value(u"Proteína C reativa"_s, u"mg/L"_s, u"Inferior a 5,0 mg/L"_s, 0, 5.0));

    Exam tap = simple(u"TAP"_s, u"TEMPO DE PROTROMBINA (TP/RNI)"_s, u"COA"_s, kCitrato, u"CITRATO"_s, 25, 18,
                      value(u"Tempo"_s, u"segundos"_s, u"10,0 a 14,0 segundos"_s, 10, 14),
                      u"Jejum de 4 horas. Informar o uso de anticoagulantes."_s);
    // TTPA copies this volume, so both citrate exams ask the same filling.
    tap.volume = u"2,7 ML (COMPLETAR ATÉ A MARCA DO TUBO)"_s;
    tap.lines << value(u"Atividade"_s, u"%"_s, u"70 a 100 %"_s, 70, 100)
              << value(u"RNI"_s, {}, u"0,8 a 1,2 (pacientes sem anticoagulante oral)"_s, 0.8, 1.2);
    list << tap;
    Exam ttpa = simple(u"TTPA"_s, u"TTPA - TROMBOPLASTINA PARCIAL"_s, u"COA"_s, kCitrato, u"CITRATO"_s, 25, 18,
                       value(u"Tempo"_s, u"segundos"_s, u"25,0 a 35,0 segundos"_s, 25, 35),
                       u"Jejum de 4 horas. Informar o uso de anticoagulantes."_s);
    ttpa.volume = tap.volume;
    ttpa.lines << value(u"Relação"_s, {}, u"0,80 a 1,20"_s, 0.8, 1.2);
    list << ttpa;

    // Each entry: code, exam name and line text, then an observation that is empty for all but
    // HIV.
    const QList<std::pair<QStringList, QString>> serologies{
        {{u"VDRL"_s, u"VDRL"_s, u"VDRL"_s}, {}},
        {{u"HIV"_s, u"ANTI-HIV 1 E 2 (TRIAGEM)"_s, u"Anti-HIV 1 e 2"_s},
         u"Ensaio de quarta geração (anticorpos e antígeno p24). Amostra reagente segue o fluxograma de "
         u"diagnóstico do Ministério da Saúde."_s},
        {{u"HBSA"_s, u"HBSAG (HEPATITE B)"_s, u"HBsAg"_s}, {}},
        {{u"HCV"_s, u"ANTI-HCV (HEPATITE C)"_s, u"Anti-HCV"_s}, {}}};
    for (const auto &[names, observation] : serologies) {
        // VDRL is priced 15 and 12; the other three 60 and 40.
        Exam s = simple(names[0], names[1], u"IMU"_s, kSoro, u"SORO"_s, names[0] == u"VDRL"_s ? 15 : 60,
                        names[0] == u"VDRL"_s ? 12 : 40,
                        qualitative(names[2], u"Não reagente"_s, u"NÃO REAGENTE"_s), u"Jejum não obrigatório."_s);
        s.prazo = 2;
        s.observation = observation;
        s.abbreviations = serology();
        // Only VDRL keeps AMB 92 in the first price slot.
        s.ownTableFirst = names[0] != u"VDRL"_s;
        list << s;
    }
    return list;
}

// A health plan: vUs is the value per unit written to V_US, table names one of the two price
// tables.
struct Plan
{
    QString code, name, table;
    double vUs;
    QString fatura, razao;
};

// The count and the insert share one parameter set, so the existence check uses the same key the
// row would be stored with.
void insertIfMissing(data::Executor &tx, const QString &countSql, const QString &insertSql, const data::Params &params)
{
    if (tx.scalarInt(countSql, params) == 0)
        tx.exec(insertSql, params);
}

} // namespace

// Shared by both checks in load(), so either refusal reads the same.
QString DemoCatalog::refusalText()
{
    return QStringLiteral("Este banco de dados já tem exames cadastrados. O laboratório de demonstração só é "
                          "carregado num banco sem exames.");
}

int DemoCatalog::load(data::Db &db)
{
    // A quick refusal before any transaction is opened.
    if (db.scalarInt(QStringLiteral("Select count(*) from exame")) > 0)
        throw common::Refusal(refusalText());
    // Read outside the transaction and stamped on every row that has a CODNET column.
    const QString codnet = db.scalar(QStringLiteral("Select first 1 codnet from laborato")).toString();
    data::Transaction tx(db);
    // Two loads at once: the second finds the first one's exams once it may read them.
    if (tx.scalarInt(QStringLiteral("Select count(*) from exame")) > 0)
        throw common::Refusal(refusalText());
    // Any exception thrown in write() escapes before commit(), so nothing of the demonstration is
    // kept.
    write(tx, codnet);
    tx.commit();
    // Rebuilds the list only to count it; the same count write() inserted.
    return int(exams().size());
}

// Reference rows first, then exams, then groups: exams name sections, materials, tubes and price
// tables, and groups name exams.
void DemoCatalog::write(data::Executor &tx, const QString &codnet)
{
    // Code and description; an existing code keeps its own description.
    const QList<std::pair<QString, QString>> sections{{u"BIO"_s, u"BIOQUÍMICA"_s}, {u"HEM"_s, u"HEMATOLOGIA"_s},
                                                      {u"COA"_s, u"COAGULAÇÃO"_s}, {u"HOR"_s, u"HORMÔNIOS"_s},
                                                      {u"IMU"_s, u"IMUNOLOGIA"_s}, {u"URI"_s, u"UROANÁLISE"_s},
                                                      {u"PAR"_s, u"PARASITOLOGIA"_s}};
    for (const auto &[code, name] : sections)
        insertIfMissing(tx, u"Select count(*) from secao where c_secao = :vcod"_s,
                        u"insert into secao (c_secao, descricao) values (:vcod, :vnome)"_s,
                        {{u"vcod"_s, code}, {u"vnome"_s, name}});

    // The material text is itself the key; an existing one is left as it is.
    for (const QString &material : {kSoro, kSangue, kFluoretado, kCitrato, kUrina, kFezes})
        insertIfMissing(tx, u"Select count(*) from material where material = :vmat"_s,
                        u"insert into material (material) values (:vmat)"_s, {{u"vmat"_s, material}});

    const QList<std::pair<QString, QString>> tubes{
        {u"SORO"_s, u"TUBO AMARELO - GEL SEPARADOR (SORO)"_s}, {u"EDTA"_s, u"TUBO ROXO - EDTA K2"_s},
        {u"FLUOR"_s, u"TUBO CINZA - FLUORETO DE SÓDIO"_s}, {u"CITRATO"_s, u"TUBO AZUL - CITRATO DE SÓDIO 3,2%"_s},
        {u"URI"_s, u"FRASCO ESTÉRIL PARA URINA"_s}, {u"FEZES"_s, u"COLETOR UNIVERSAL PARA FEZES"_s}};
    // Incremented while building each call's parameters, so a tube's CODNR is its position in the
    // list (SORO 1, FEZES 6) even when an earlier tube was already present.
    int tubeNumber = 0;
    for (const auto &[code, name] : tubes)
        insertIfMissing(tx, u"Select count(*) from tubos where codigo = :vcod"_s,
                        u"insert into tubos (codigo, descricao, codnr, codnet) values (:vcod, :vnome, :vnr, :vcodnet)"_s,
                        {{u"vcod"_s, code}, {u"vnome"_s, name}, {u"vnr"_s, ++tubeNumber}, {u"vcodnet"_s, codnet}});

    // Each entry: code, description and the TISS table code; plans below copy the last two from
    // here.
    const QList<QStringList> tables{{u"AMB92"_s, u"TABELA AMB 92"_s, u"02"_s},
                                    {u"PROPRIA"_s, u"TABELA PRÓPRIA DO LABORATÓRIO"_s, u"00"_s}};
    for (const QStringList &t : tables)
        insertIfMissing(tx, u"Select count(*) from tabpreco where c_tab = :vcod"_s,
                        u"insert into tabpreco (c_tab, descricao, tabtiss, codnet) values (:vcod, :vnome, :vtiss, :vcodnet)"_s,
                        {{u"vcod"_s, t[0]}, {u"vnome"_s, t[1]}, {u"vtiss"_s, t[2]}, {u"vcodnet"_s, codnet}});

    // PARTICULAR uses the laboratory's own table at 1.0 per unit and is not invoiced; the two
    // plans use AMB 92.
    const QList<Plan> plans{
        {u"001"_s, u"PARTICULAR"_s, u"PROPRIA"_s, 1.0, u"N"_s, {}},
        {u"002"_s, u"SAÚDE MAIS"_s, u"AMB92"_s, 0.54, u"S"_s, u"SAÚDE MAIS ASSISTÊNCIA MÉDICA LTDA"_s},
        {u"003"_s, u"VIDA PLENA"_s, u"AMB92"_s, 0.60, u"S"_s, u"VIDA PLENA OPERADORA DE PLANOS DE SAÚDE S.A."_s}};
    for (const Plan &p : plans) {
        // Any table other than AMB92 takes the second entry, the laboratory's own.
        const QStringList &table = p.table == u"AMB92"_s ? tables[0] : tables[1];
        insertIfMissing(tx, u"Select count(*) from convenio where c_conv = :vcod"_s,
                        u"insert into convenio (c_conv, nome, razao, c_tab, v_us, fatura, tabelatiss, tabela_descricao, codnet) "
                        u"values (:vcod, :vnome, :vrazao, :vtab, :vus, :vfatura, :vtiss, :vtabnome, :vcodnet)"_s,
                        {{u"vcod"_s, p.code}, {u"vnome"_s, p.name}, {u"vrazao"_s, p.razao.isEmpty() ? p.name : p.razao},
                         {u"vtab"_s, p.table}, {u"vus"_s, p.vUs}, {u"vfatura"_s, p.fatura},
                         {u"vtiss"_s, table[2]}, {u"vtabnome"_s, table[1]}, {u"vcodnet"_s, codnet}});
    }

    // Code and acronym; presence is checked by the acronym, not the code.
    const QList<std::pair<QString, QString>> councils{{u"06"_s, u"CRM"_s}, {u"08"_s, u"CRO"_s},
                                                      {u"02"_s, u"COREN"_s}, {u"03"_s, u"CRF"_s},
                                                      {u"07"_s, u"CRN"_s}};
    for (const auto &[code, name] : councils)
        insertIfMissing(tx, u"Select count(*) from tb_conselho_prof where ds_conselho_prof = :vnome"_s,
                        u"insert into tb_conselho_prof (cd_conselho_prof, ds_conselho_prof) values (:vcod, :vnome)"_s,
                        {{u"vcod"_s, code}, {u"vnome"_s, name}});

    // CONSELHO_NOME holds the council's code, as the professionals' forms store it.
    const QList<QStringList> professionals{
        {u"52341"_s, u"ANA PAULA FERREIRA"_s, u"06"_s, u"SP"_s, u"CLÍNICA GERAL"_s},
        {u"87120"_s, u"CARLOS EDUARDO SOUZA"_s, u"06"_s, u"SP"_s, {}},
        {u"40518"_s, u"MARIANA COSTA LIMA"_s, u"06"_s, u"MG"_s, {}},
        {u"23877"_s, u"JOSÉ ROBERTO DIAS"_s, u"08"_s, u"SP"_s, {}}};
    // Every professional gets the same city and state literals; only the council's state comes
    // from the list.
    for (const QStringList &m : professionals)
        insertIfMissing(tx, u"Select count(*) from medico where c_medi = :vcod"_s,
                        u"insert into medico (c_medi, nome, conselho_nome, conselho_uf, cidade, estado, codnet) "
                        u"values (:vcod, :vnome, :vconselho, :vuf, 'RIBEIRÃO PRETO', 'SP', :vcodnet)"_s,
                        {{u"vcod"_s, m[0]}, {u"vnome"_s, m[1]}, {u"vconselho"_s, m[2]}, {u"vuf"_s, m[3]},
                         {u"vcodnet"_s, codnet}});

    // Only when the table is empty, so a database with any company keeps its own.
    if (tx.scalarInt(u"Select count(*) from empresa"_s) == 0) {
        // Raises the counter in the same statement that reads it, so the demonstration company
        // takes the number after the raise.
        const data::Rows number = tx.execReturning(
            u"update codigos set empresa = coalesce(empresa, 0) + 1 returning empresa"_s);
        // With no CODIGOS row the update returns nothing and the code is "1"; otherwise it is the
        // raised number as text, without the network code.
        tx.exec(u"insert into empresa (codigo, nome, endereco, telefone, senha, codnet) "
                u"values (:vcod, :vnome, :vend, :vfone, :vsenha, :vcodnet)"_s,
                {{u"vcod"_s, number.isEmpty() ? u"1"_s : number.value(0, 0).toString()},
                 {u"vnome"_s, u"METALÚRGICA SANTA RITA LTDA"_s},
                 {u"vend"_s, u"AV. DAS INDÚSTRIAS, 1500 - DISTRITO INDUSTRIAL"_s},
                 {u"vfone"_s, u"(16)3333-4455"_s},
                 {u"vsenha"_s, u"SR2024"_s},
                 {u"vcodnet"_s, codnet}});
    }

    // Stock: a product is saved only with a category, so the demonstration brings a few,
    // and suppliers to receive from.
    for (const QString &category : {u"DESCARTÁVEIS"_s, u"MATERIAL DE COLETA"_s, u"REAGENTES"_s, u"EXPEDIENTE"_s})
        insertIfMissing(tx, u"Select count(*) from categoria where descricao = :vnome"_s,
                        u"insert into categoria (descricao, codnet) values (:vnome, :vcodnet)"_s,
                        {{u"vnome"_s, category}, {u"vcodnet"_s, codnet}});
    // Each entry: name, city, state, contact and telephone; the name is the key checked.
    const QList<QStringList> suppliers{
        {u"LABSUL DISTRIBUIDORA DE PRODUTOS PARA LABORATÓRIO LTDA"_s, u"RIBEIRÃO PRETO"_s, u"SP"_s,
         u"MARCOS"_s, u"(16)3621-0000"_s},
        {u"DIAGNÓSTICA PAULISTA REAGENTES S.A."_s, u"CAMPINAS"_s, u"SP"_s, u"FERNANDA"_s, u"(19)3232-1000"_s}};
    // The code is the largest existing one plus 1, computed inside the insert itself; an empty
    // table gives 1.
    for (const QStringList &f : suppliers)
        insertIfMissing(tx, u"Select count(*) from fornecedor where nome = :vnome"_s,
                        u"insert into fornecedor (cod_fornecedor, nome, cidade, uf, contato, tel, codnet) "
                        u"values ((select coalesce(max(cod_fornecedor), 0) + 1 from fornecedor), :vnome, :vcidade, :vuf, "
                        u":vcontato, :vtel, :vcodnet)"_s,
                        {{u"vnome"_s, f[0]}, {u"vcidade"_s, f[1]}, {u"vuf"_s, f[2]}, {u"vcontato"_s, f[3]},
                         {u"vtel"_s, f[4]}, {u"vcodnet"_s, codnet}});

    // Built once here and searched again for the group members' names below.
    const QList<Exam> all = exams();
    for (const Exam &e : all) {
        // The four price parameters are added after, since their slot numbers depend on the exam.
        data::Params p{{u"vcod"_s, e.code},       {u"vnome"_s, e.name},       {u"vsecao"_s, e.section},
                       {u"vsexo"_s, e.sexo},      {u"vprazo"_s, e.prazo},     {u"vmat"_s, e.material},
                       {u"vvol"_s, e.volume},     {u"vjejum"_s, e.jejum},     {u"vtubo"_s, e.tube},
                       {u"vimpressao"_s, e.impressao},
                       {u"vcodnet"_s, codnet}};
        // HEMO (false) binds AMB92 with 40 to :vtab1/:vch1 and PROPRIA with 25 to :vtab2/:vch2;
        // FERR (true) binds PROPRIA with 40 first and AMB92 with 60 second.
        const int own = e.ownTableFirst ? 1 : 2;
        const int amb = e.ownTableFirst ? 2 : 1;
        p.insert(QStringLiteral("vtab%1").arg(amb), u"AMB92"_s);
        p.insert(QStringLiteral("vch%1").arg(amb), e.amb);
        p.insert(QStringLiteral("vtab%1").arg(own), u"PROPRIA"_s);
        p.insert(QStringLiteral("vch%1").arg(own), e.propria);
        // Inserted without a presence check; load() has already refused a database with exams.
        tx.exec(u"insert into exame (c_exame, nome, c_secao, sexo, prazo, impressao, ativo, tab1, ch1, tab2, ch2, "
                u"material, volume, jejum, tubo, amostra, curva, interfc, codnet) values (:vcod, :vnome, :vsecao, "
                u":vsexo, :vprazo, :vimpressao, 'S', :vtab1, :vch1, :vtab2, :vch2, :vmat, :vvol, :vjejum, :vtubo, 1, 'N', 'N', "
                u":vcodnet)"_s,
                p);
        // One DEFINE row per line, in the exam's order.
        for (const Line &l : e.lines)
            tx.exec(u"insert into define (c_exame, texto, define, unidade, normal, lim, lsm, aparece, tipo, variavel, "
                    u"formula, codnet) values (:vcod, :vtexto, :vpadrao, :vunidade, :vnormal, :vlim, :vlsm, :vaparece, "
                    u":vtipo, :vvar, :vformula, :vcodnet)"_s,
                    {{u"vcod"_s, e.code},
                     {u"vtexto"_s, l.texto},
                     {u"vpadrao"_s, l.padrao.isEmpty() ? QVariant() : QVariant(l.padrao)},
                     {u"vunidade"_s, l.unidade},
                     {u"vnormal"_s, l.normal},
                     {u"vlim"_s, l.lim},
                     {u"vlsm"_s, l.lsm},
                     {u"vaparece"_s, l.aparece},
                     {u"vtipo"_s, l.tipo},
                     {u"vvar"_s, l.variavel},
                     {u"vformula"_s, l.formula},
                     {u"vcodnet"_s, codnet}});
        // At most one OBSERV row per exam.
        if (!e.observation.isEmpty())
            tx.exec(u"insert into observ (c_exame, obs, codnet) values (:vcod, :vobs, :vcodnet)"_s,
                    {{u"vcod"_s, e.code}, {u"vobs"_s, e.observation}, {u"vcodnet"_s, codnet}});
        // Restarts at 0 per exam, so each exam's abbreviations are numbered from 1.
        int order = 0;
        for (const Abbreviation &a : e.abbreviations)
            tx.exec(u"insert into abrev (c_exame, c_abrev, descricao, controle, codnet) "
                    u"values (:vcod, :vabrev, :vdesc, :vordem, :vcodnet)"_s,
                    {{u"vcod"_s, e.code}, {u"vabrev"_s, a.code}, {u"vdesc"_s, a.text}, {u"vordem"_s, ++order},
                     {u"vcodnet"_s, codnet}});
    }

    // Each entry: group code and description, then the codes of its member exams, all of which
    // appear in exams().
    const QList<std::pair<QStringList, QStringList>> groups{
        {{u"CHECK-UP BÁSICO"_s, u"ROTINA DE CHECK-UP ADULTO"_s},
         {u"HEMO"_s, u"GLI"_s, u"COL"_s, u"URE"_s, u"CRE"_s, u"TGO"_s, u"TGP"_s, u"EAS"_s}},
        {{u"PRÉ-NATAL"_s, u"PRIMEIRA CONSULTA DE PRÉ-NATAL"_s},
         {u"HEMO"_s, u"ABO"_s, u"GLI"_s, u"VDRL"_s, u"HIV"_s, u"HBSA"_s, u"HCV"_s, u"EAS"_s, u"EPF"_s}},
        {{u"TIREOIDE"_s, u"AVALIAÇÃO DA FUNÇÃO TIREOIDIANA"_s}, {u"TSH"_s, u"T4L"_s}},
        {{u"COAGULOGRAMA"_s, u"PRÉ-OPERATÓRIO - COAGULAÇÃO"_s}, {u"TAP"_s, u"TTPA"_s, u"HEMO"_s}}};
    for (const auto &[group, members] : groups) {
        // The group itself is skipped when present, but its members below are inserted either way.
        insertIfMissing(tx, u"Select count(*) from grupos where grupo = :vgrupo"_s,
                        u"insert into grupos (grupo, descricao, codnet) values (:vgrupo, :vdesc, :vcodnet)"_s,
                        {{u"vgrupo"_s, group[0]}, {u"vdesc"_s, group[1]}, {u"vcodnet"_s, codnet}});
        for (const QString &code : members) {
            // The member's exam name, copied into the GRUPO row; it stays empty for a code not in
            // the list.
            QString name;
            for (const Exam &e : all)
                if (e.code == code)
                    name = e.name;
            tx.exec(u"insert into grupo (grupo, c_exame, descricao, codnet) values (:vgrupo, :vcod, :vnome, :vcodnet)"_s,
                    {{u"vgrupo"_s, group[0]}, {u"vcod"_s, code}, {u"vnome"_s, name}, {u"vcodnet"_s, codnet}});
        }
    }
}

} // namespace catalog
