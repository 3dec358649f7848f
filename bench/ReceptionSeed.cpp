/*
 * Builds, or reuses, Firebird benchmark databases holding a given number of requisitions.
 * fromArguments reads the small and large sizes, and database returns a file per size, seeding it
 * under a temporary name first if it does not exist yet. fill prepares the schema and demo catalog
 * and writes a per-plan price table for the exams. It then turns the secondary indexes off and has
 * the server generate requisitions in chunks, each chunk a single execute block built by
 * chunkScript. Afterwards it turns the indexes back on, sets the counters, adds a twenty-exam
 * group and refreshes index statistics.
 */
#include "ReceptionSeed.h"

#include "catalog/DemoCatalog.h"
#include "catalog/ExamService.h"
#include "common/Paths.h"
#include "data/DatabaseSetup.h"
#include "data/Db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

namespace bench {

namespace {

// Forty names, picked by mod(p, 40). The first twenty are women's names, which matches the script
// setting sexo to 'F' when mod(p, 40) < 20.
const QStringList kFirstNames{
    QStringLiteral("MARIA"),    QStringLiteral("ANA"),      QStringLiteral("FRANCISCA"), QStringLiteral("ANTÔNIA"),
    QStringLiteral("ADRIANA"),  QStringLiteral("JULIANA"),  QStringLiteral("MÁRCIA"),    QStringLiteral("FERNANDA"),
    QStringLiteral("PATRÍCIA"), QStringLiteral("ALINE"),    QStringLiteral("SANDRA"),    QStringLiteral("CAMILA"),
    QStringLiteral("AMANDA"),   QStringLiteral("BRUNA"),    QStringLiteral("JÉSSICA"),   QStringLiteral("LETÍCIA"),
    QStringLiteral("JÚLIA"),    QStringLiteral("LUCIANA"),  QStringLiteral("VANESSA"),   QStringLiteral("CONCEIÇÃO"),
    QStringLiteral("JOSÉ"),     QStringLiteral("JOÃO"),     QStringLiteral("ANTÔNIO"),   QStringLiteral("FRANCISCO"),
    QStringLiteral("CARLOS"),   QStringLiteral("PAULO"),    QStringLiteral("PEDRO"),     QStringLiteral("LUCAS"),
    QStringLiteral("LUIZ"),     QStringLiteral("MARCOS"),   QStringLiteral("LUÍS"),      QStringLiteral("GABRIEL"),
    QStringLiteral("RAFAEL"),   QStringLiteral("DANIEL"),   QStringLiteral("MARCELO"),   QStringLiteral("BRUNO"),
    QStringLiteral("EDUARDO"),  QStringLiteral("FELIPE"),   QStringLiteral("RAIMUNDO"),  QStringLiteral("RODRIGO")};

// Sixty surnames. The script picks two of them with mod(p / 40, 60) and mod(p / 2400, 60), so
// every p below 40 × 60 × 60 gets a distinct full name.
const QStringList kSurnames{
    QStringLiteral("SILVA"),     QStringLiteral("SANTOS"),   QStringLiteral("OLIVEIRA"),  QStringLiteral("SOUZA"),
    QStringLiteral("RODRIGUES"), QStringLiteral("FERREIRA"), QStringLiteral("ALVES"),     QStringLiteral("PEREIRA"),
    QStringLiteral("LIMA"),      QStringLiteral("GOMES"),    QStringLiteral("COSTA"),     QStringLiteral("RIBEIRO"),
    QStringLiteral("MARTINS"),   QStringLiteral("CARVALHO"), QStringLiteral("ALMEIDA"),   QStringLiteral("LOPES"),
    QStringLiteral("SOARES"),    QStringLiteral("FERNANDES"), QStringLiteral("VIEIRA"),   QStringLiteral("BARBOSA"),
    QStringLiteral("ROCHA"),     QStringLiteral("DIAS"),     QStringLiteral("NASCIMENTO"), QStringLiteral("ANDRADE"),
    QStringLiteral("MOREIRA"),   QStringLiteral("NUNES"),    QStringLiteral("MARQUES"),   QStringLiteral("MACHADO"),
    QStringLiteral("MENDES"),    QStringLiteral("FREITAS"),  QStringLiteral("CARDOSO"),   QStringLiteral("RAMOS"),
    QStringLiteral("GONÇALVES"), QStringLiteral("SANTANA"),  QStringLiteral("TEIXEIRA"),  QStringLiteral("ARAÚJO"),
    QStringLiteral("PINTO"),     QStringLiteral("CORREIA"),  QStringLiteral("CAVALCANTI"), QStringLiteral("MONTEIRO"),
    QStringLiteral("MOURA"),     QStringLiteral("CASTRO"),   QStringLiteral("CAMPOS"),    QStringLiteral("AZEVEDO"),
    QStringLiteral("BATISTA"),   QStringLiteral("FONSECA"),  QStringLiteral("MIRANDA"),   QStringLiteral("BORGES"),
    QStringLiteral("MEDEIROS"),  QStringLiteral("PIRES"),    QStringLiteral("BRAGA"),     QStringLiteral("BEZERRA"),
    QStringLiteral("XAVIER"),    QStringLiteral("REIS"),     QStringLiteral("SIQUEIRA"),  QStringLiteral("PRADO"),
    QStringLiteral("TAVARES"),   QStringLiteral("QUEIROZ"),  QStringLiteral("ZANETTI"),   QStringLiteral("ÁVILA")};

// Makes an SQL string literal by doubling inner single quotes: O'X becomes 'O''X'.
QString quoted(const QString &text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// "decode(expr, 0, 'a', 1, 'b', ...)": picks from a list inside the server's loop.
QString decodeOf(const QString &expression, const QStringList &values)
{
    // The expression comes first, then index and value pairs: decodeOf("mod(:p, 2)", {A, B}) gives
    // decode(mod(:p, 2), 0, 'A', 1, 'B').
    QStringList parts{expression};
    for (int i = 0; i < values.size(); ++i)
        parts << QString::number(i) << quoted(values.at(i));
    return QStringLiteral("decode(%1)").arg(parts.join(QStringLiteral(", ")));
}

// Bulk writing need not wait for the disk at every page: the file is thrown away if the
// seed stops. Without gfix the seed is only slower.
void writeWithoutWaiting(const QString &file)
{
    // Looks for gfix on the PATH; if it is not found, the file keeps its default write mode.
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        return;
    // Waits for gfix to finish; its exit code is not checked.
    QProcess::execute(gfix, {QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("-user"),
                             QStringLiteral("SYSDBA"), file});
}

// The requisition tables' own indexes, built once at the end by sorting instead of row by
// row; the ones behind constraints stay (the server keeps them active).
QStringList secondaryIndexes(data::Db &db)
{
    // Only user-defined indexes on the four requisition tables that no constraint uses; system
    // indexes are left out by the system flag.
    const data::Rows rows = db.query(QStringLiteral(
        "select trim(i.rdb$index_name) from rdb$indices i where i.rdb$relation_name in "
        "('PACIENTE', 'RESULTDIA', 'RESULT', 'CAIXA') and coalesce(i.rdb$system_flag, 0) = 0 and not exists "
        "(select 1 from rdb$relation_constraints c where c.rdb$index_name = i.rdb$index_name)"));
    QStringList names;
    for (int i = 0; i < rows.size(); ++i)
        names << data::Rows::textOf(rows.value(i, 0));
    return names;
}

// The exams of the catalog as each plan prices them, numbered, for the server's loop.
int writeExamPrices(data::Db &db)
{
    // Keyed by plan and a running number n, so the server's loop can fetch "exam n under plan
    // conv" with a single key lookup.
    db.executeScript(QStringLiteral(
        "create table seed_exame (c_conv varchar(3) not null, n integer not null, c_exame varchar(5), "
        "nome varchar(80), c_secao varchar(10), prazo double precision, impressao varchar(50), "
        "material varchar(100), tubo varchar(30), amostra integer, curva varchar(1), valor double precision, "
        "us double precision, tabela varchar(20), tabtiss varchar(2), "
        "constraint pk_seed_exame primary key (c_conv, n));"));
    // Only active exams with at least one define row, so each exam the script picks has lines to
    // copy into RESULT.
    const data::Rows exams = db.query(QStringLiteral(
        "select * from exame e where ativo = 'S' and exists (select 1 from define d where d.c_exame = e.c_exame) "
        "order by c_exame"));
    const data::Rows plans = db.query(QStringLiteral("select c_conv, c_tab, v_us, tabelatiss from convenio order by c_conv"));
    data::Transaction tx(db);
    // Writes one row per plan and exam, numbering the exams 0 to exams − 1 under every plan: 5
    // plans and 300 exams give 1500 rows. That numbering is what mod(..., %EXAMS%) in the script
    // indexes into.
    for (int p = 0; p < plans.size(); ++p) {
        for (int i = 0; i < exams.size(); ++i) {
            const catalog::ExamPrice price = catalog::ExamService::priceOf(exams, i, plans.text(p, QStringLiteral("C_TAB")),
                                                                           plans.value(p, QStringLiteral("V_US")));
            tx.exec(QStringLiteral("insert into seed_exame values (:conv, :n, :exame, :nome, :secao, :prazo, :impressao, "
                                   ":material, :tubo, :amostra, :curva, :valor, :us, :tabela, :tiss)"),
                    {{QStringLiteral("conv"), plans.value(p, QStringLiteral("C_CONV"))},
                     {QStringLiteral("n"), i},
                     {QStringLiteral("exame"), exams.value(i, QStringLiteral("C_EXAME"))},
                     {QStringLiteral("nome"), exams.text(i, QStringLiteral("NOME")).left(60)},
                     {QStringLiteral("secao"), exams.value(i, QStringLiteral("C_SECAO"))},
                     {QStringLiteral("prazo"), exams.value(i, QStringLiteral("PRAZO"))},
                     {QStringLiteral("impressao"), exams.text(i, QStringLiteral("IMPRESSAO")).left(1)},
                     {QStringLiteral("material"), exams.text(i, QStringLiteral("MATERIAL")).left(100)},
                     {QStringLiteral("tubo"), exams.text(i, QStringLiteral("TUBO")).left(30)},
                     {QStringLiteral("amostra"), exams.value(i, QStringLiteral("AMOSTRA"))},
                     {QStringLiteral("curva"), exams.text(i, QStringLiteral("CURVA")).left(1)},
                     {QStringLiteral("valor"), price.valor},
                     {QStringLiteral("us"), price.us},
                     {QStringLiteral("tabela"), plans.value(p, QStringLiteral("C_TAB"))},
                     {QStringLiteral("tiss"), plans.text(p, QStringLiteral("TABELATISS")).left(2)}});
        }
    }
    tx.commit();
    // The exam count becomes the modulus the script uses to pick exams.
    return exams.size();
}

// The requisitions [from, to) of a laboratory of `total`, written by the server in one go.
QString chunkScript(int from, int to, int total, int people, int exams, const QStringList &plans,
                    const QStringList &planNames, const QStringList &doctors, const QStringList &doctorNames)
{
    // Consecutive exams of a requisition are a fixed step apart in the catalog: never the
    // same one twice while the step and the catalog's size share no factor.
    int step = 7;
    // The candidates are primes, so the first one that does not divide the catalog's size shares
    // no factor with it. With 77 exams, 7 and 11 divide it and 13 is chosen. If every candidate
    // divides it, the step stays 7.
    for (int candidate : {7, 11, 13, 17, 19, 23})
        if (exams % candidate != 0) {
            step = candidate;
            break;
        }
    // Per requisition i, the block picks a random person p, from which the name, sex, birth date,
    // document and phone are derived. The code is '001-' and i + 1 padded to ten digits, and the
    // date spreads i evenly over 3650 days from a fixed start. It then adds three to twelve exams
    // to RESULTDIA, one RESULT line per define row of each exam, and writes the PACIENTE row. A
    // CAIXA entry follows when the requisition is not pending. The last total / 200 + 1
    // requisitions are pending: with a total of 10000, i from 9949 onward.
    QString script = QStringLiteral(R"(set term ^ ;
execute block as
  declare i integer; declare p integer; declare n integer; declare j integer; declare e integer;
  declare cod varchar(20); declare rg varchar(15); declare nome varchar(50); declare sexo varchar(1);
  declare nasc date; declare dcad date; declare conv varchar(3); declare dconv varchar(50);
  declare crm varchar(10); declare nomed varchar(30); declare total double precision;
  declare totalus double precision; declare entrega double precision; declare pendente smallint;
  declare senha varchar(20); declare c_exame varchar(5); declare descricao varchar(80);
  declare c_secao varchar(10); declare prazo double precision; declare impressao varchar(50);
  declare material varchar(100); declare tubo varchar(30); declare amostra integer; declare curva varchar(1);
  declare valor double precision; declare us double precision; declare tabela varchar(20);
  declare tabtiss varchar(2); declare linha integer; declare def varchar(80); declare normal varchar(120);
  declare unidade varchar(10); declare texto varchar(20); declare lim double precision;
  declare lsm double precision; declare aparece integer; declare tipo varchar(1); declare formula varchar(50);
  declare variavel varchar(65); declare primeiro integer; declare senhas varchar(40);
begin
  senhas = '123456789ABCDEFGHIJKLMNPQRSTUVWXYZ';
  i = %FROM%;
  while (i < %TO%) do begin
    p = cast(floor(rand() * %PEOPLE%) as integer);
    nome = %FIRST% || ' ' || %SUR1% || ' ' || %SUR2%;
    sexo = iif(mod(p, 40) < 20, 'F', 'M');
    nasc = dateadd(mod(p * 7919, 30000) day to date '1935-01-01');
    rg = '00011' || lpad(p + 1, iif(p + 1 < 100000, 5, 6), '0');
    cod = '001-' || lpad(i + 1, 10, '0');
    dcad = dateadd(cast(i * 3650.0 / %TOTAL% as integer) day to date '2016-12-01');
    conv = %PLAN%;
    dconv = %PLANNAME%;
    crm = %DOCTOR%;
    nomed = left(%DOCTORNAME%, 30);
    pendente = iif(i >= %TOTAL% - %TOTAL% / 200 - 1, 1, 0);
    senha = '';
    j = 0;
    while (j < 6) do begin
      senha = senha || substring(senhas from 1 + cast(floor(rand() * 34) as integer) for 1);
      j = j + 1;
    end
    n = 3 + cast(floor(rand() * 10) as integer);
    primeiro = cast(floor(rand() * %EXAMS%) as integer);
    total = 0; totalus = 0; entrega = 0; j = 0;
    while (j < n) do begin
      e = mod(primeiro + j * %STEP%, %EXAMS%);
      select c_exame, nome, c_secao, prazo, impressao, material, tubo, amostra, curva, valor, us, tabela, tabtiss
        from seed_exame where c_conv = :conv and n = :e
        into :c_exame, :descricao, :c_secao, :prazo, :impressao, :material, :tubo, :amostra, :curva, :valor, :us,
             :tabela, :tabtiss;
      insert into resultdia (lab, codigo_int, c_exame, c_conv, c_medico, descricao, campo4, c_secao, data, tabela,
          tabtiss, paciente, codnet, quantidade, quantidade_autoriz, valor, us, material, amostra, curva, tubo, dep,
          campo1)
        values ('001', :cod, :c_exame, :conv, :crm, :descricao, :impressao, :c_secao, :dcad, :tabela, :tabtiss, :rg,
          '0001', '1', '1', :valor, :us, :material, :amostra, :curva, :tubo, iif(:pendente = 1, 'P', null),
          iif(:pendente = 1, 'P', null));
      linha = 0;
      for select left(coalesce(define, ''), 80), normal, unidade, texto, lim, lsm, aparece, tipo, left(formula, 50),
                 variavel
            from define where c_exame = :c_exame order by controle, id
            into :def, :normal, :unidade, :texto, :lim, :lsm, :aparece, :tipo, :formula, :variavel do
      begin
        linha = linha + 1;
        insert into result (codigo_int, paciente, c_exame, extenso, resultado, ordem, data, lab, codnet, controle,
            normal, unidade, texto, lim, lsm, aparece, tipo, formula, variavel)
          values (:cod, :rg, :c_exame, left(:descricao, 60),
            iif(:pendente = 0 and :lsm is not null and :lsm > coalesce(:lim, 0),
                replace(cast(cast(coalesce(:lim, 0) + rand() * (:lsm - coalesce(:lim, 0)) * 1.3 as numeric(12, 1))
                        as varchar(20)), '.', ','),
                :def),
            left(:impressao, 1), :dcad, '001', '0001', :linha, :normal, :unidade, :texto, :lim, :lsm, :aparece, :tipo,
            :formula, :variavel);
      end
      total = total + coalesce(valor, 0);
      totalus = totalus + coalesce(us, 0);
      if (coalesce(prazo, 0) > entrega) then entrega = prazo;
      j = j + 1;
    end
    insert into paciente (codigo_int, paciente, c_paciente, lab, d_cadastro, horario, d_entrega, nome, data_nasc,
        idade, sexo, crm, no_medico, c_conv, d_conv, faturado, preco, us, t_exame, desconto, acresc, sinal, saldo,
        pago, entrega, lancado, impresso, liberado, senha, labnet, codnet, transp, envalvaro, envcamilo, envdb,
        envpardini, fone, endereco, bairro, cidade, uf, cep)
      values (:cod, :rg, lpad(:i + 1, 10, '0'), '001', :dcad,
        lpad(7 + mod(:i, 11), 2, '0') || ':' || lpad(mod(:i * 7, 60), 2, '0'),
        dateadd(cast(:entrega as integer) day to :dcad), :nome, :nasc,
        left(datediff(year from :nasc to :dcad) || ' A', 5), :sexo, :crm, :nomed, :conv, :dconv,
        iif(:conv = %PRIVATE%, 'N', 'S'), :total, :totalus, :n, 0, 0, iif(:pendente = 1, 0, :total), 0,
        iif(:pendente = 1, null, 'SIM'), :entrega, iif(:pendente = 1, 'P', 'S'), iif(:pendente = 1, null, 'S'),
        iif(:pendente = 1, null, 'S'), :senha, 'LABORATORIO', '0001', 'NÃO', 'NÃO', 'NÃO', 'NÃO', 'NÃO',
        '(043)9' || lpad(mod(:p * 31, 10000), 4, '0') || '-' || lpad(mod(:p * 17, 10000), 4, '0'),
        'RUA ' || %SUR2% || ', ' || (1 + mod(:p, 2000)), 'CENTRO', 'LONDRINA', 'PR', '86-010-000');
    if (pendente = 0) then
      insert into caixa (data, doc, historico, credito, debito, forma, faturado, codnet)
        values (:dcad, :cod, :nome, :total, 0, iif(:conv = %PRIVATE%, 'DI', 'CV'), iif(:conv = %PRIVATE%, 'N', 'S'),
          '0001');
    i = i + 1;
  end
end^
set term ; ^
)");
    // The placeholders are replaced as plain text; no token occurs inside another, so the order of
    // replacement does not matter.
    script.replace(QStringLiteral("%FROM%"), QString::number(from));
    script.replace(QStringLiteral("%TO%"), QString::number(to));
    script.replace(QStringLiteral("%TOTAL%"), QString::number(total));
    script.replace(QStringLiteral("%PEOPLE%"), QString::number(people));
    script.replace(QStringLiteral("%EXAMS%"), QString::number(exams));
    script.replace(QStringLiteral("%STEP%"), QString::number(step));
    // Name parts are chosen inside the server from p with decode, so each requisition can name its
    // person without a round trip.
    script.replace(QStringLiteral("%FIRST%"), decodeOf(QStringLiteral("mod(:p, 40)"), kFirstNames));
    script.replace(QStringLiteral("%SUR1%"), decodeOf(QStringLiteral("mod(:p / 40, 60)"), kSurnames));
    script.replace(QStringLiteral("%SUR2%"), decodeOf(QStringLiteral("mod(:p / 2400, 60)"), kSurnames));
    // Most visits are private; the rest spread over the plans.
    const QString planIndex = QStringLiteral("iif(mod(:i, 10) < 6, 0, mod(:i, %1))").arg(plans.size());
    script.replace(QStringLiteral("%PLAN%"), decodeOf(planIndex, plans));
    script.replace(QStringLiteral("%PLANNAME%"), decodeOf(planIndex, planNames));
    // Plan 0 is the private one; fill orders the plans so that a PARTICULAR one comes first. Its
    // visits get faturado 'N' and cash form 'DI'.
    script.replace(QStringLiteral("%PRIVATE%"), quoted(plans.value(0)));
    // The doctor depends on the person p rather than on the visit, so a returning person keeps the
    // same doctor.
    const QString doctorIndex = QStringLiteral("mod(:p, %1)").arg(doctors.size());
    script.replace(QStringLiteral("%DOCTOR%"), decodeOf(doctorIndex, doctors));
    script.replace(QStringLiteral("%DOCTORNAME%"), decodeOf(doctorIndex, doctorNames));
    return script;
}

// One column's values as text, in row order, for decodeOf.
QStringList column(const data::Rows &rows, int c)
{
    QStringList values;
    for (int i = 0; i < rows.size(); ++i)
        values << data::Rows::textOf(rows.value(i, c));
    return values;
}

} // namespace

// The first argument sets the small size and the second the large one; a non-numeric argument
// becomes 0 through toInt. Both databases are found or seeded before this returns.
ReceptionSeed::Pair ReceptionSeed::fromArguments(int argc, char **argv, QTextStream &progress)
{
    Pair pair;
    if (argc > 1)
        pair.small = QString::fromLocal8Bit(argv[1]).toInt();
    if (argc > 2)
        pair.large = QString::fromLocal8Bit(argv[2]).toInt();
    const QString folder = defaultFolder();
    pair.smallFile = database(folder, pair.small, progress);
    pair.largeFile = database(folder, pair.large, progress);
    return pair;
}

// An environment variable overrides the location; otherwise a subfolder of the user's generic
// cache folder is used.
QString ReceptionSeed::defaultFolder()
{
    const QString chosen = qEnvironmentVariable("KESTROVA_BENCH_DIR");
    if (!chosen.isEmpty())
        return chosen;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("kestrova-bench"));
}

QString ReceptionSeed::database(const QString &folder, int requisitions, QTextStream &progress)
{
    QDir().mkpath(folder);
    // One file per size, so each laboratory is seeded once and reused by later runs.
    const QString file = QDir(folder).filePath(QStringLiteral("recepcao-%1.fdb").arg(requisitions));
    if (QFile::exists(file)) {
        // A laboratory seeded by an earlier version gets the indexes this one added.
        data::ConnectionSettings settings;
        settings.database = file;
        data::Db db(settings);
        data::DatabaseSetup::prepare(db, data::InitialValues{});
        progress << "using " << file << "\n";
        progress.flush();
        return file;
    }
    // Seeding goes into a separate name that is renamed only on success, so an interrupted seed
    // never leaves a half-filled file under the final name. Any leftover from such a run is
    // removed first.
    const QString partial = file + QStringLiteral(".parcial");
    QFile::remove(partial);
    fill(partial, requisitions, progress);
    if (!QFile::rename(partial, file))
        throw data::DbError(QStringLiteral("Não foi possível dar o nome %1 ao banco semeado.").arg(file));
    return file;
}

void ReceptionSeed::fill(const QString &file, int requisitions, QTextStream &progress)
{
    QElapsedTimer clock;
    clock.start();
    data::ConnectionSettings settings;
    settings.database = file;
    {
        data::Db db(settings);
        // The program's own template folder, so that the laboratory prints when opened.
        data::InitialValues initial;
        initial.templateFolder = common::withTrailingSeparator(
            common::folder(common::defaultRootFolder(), QStringLiteral("relatorios")));
        data::DatabaseSetup::prepare(db, initial);
        catalog::DemoCatalog::load(db);
    }
    writeWithoutWaiting(file);
    data::Db db(settings);
    // Adds a user with every permission flag set to 'S'.
    db.exec(QStringLiteral("insert into senhas (usuario, senha, nome, cadastro, resultado, exames, profissionais, convenio, "
                           "caixa, mapas, configuracao, orcamento, faturamento) "
                           "values ('ANA', 'ANA', 'ANA', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S', 'S')"));
    const int exams = writeExamPrices(db);
    // "Particular" first: most visits are private.
    const data::Rows plans = db.query(QStringLiteral(
        "select c_conv, nome from convenio order by iif(upper(nome) starting with 'PARTICULAR', 0, 1), c_conv"));
    const data::Rows doctors = db.query(QStringLiteral("select c_medi, nome from medico order by c_medi"));
    // About three requisitions per person, and at least one person: 30000 requisitions give 10000
    // people.
    const int people = std::max(1, requisitions / 3);

    const QStringList indexes = secondaryIndexes(db);
    // With the secondary indexes inactive, the bulk inserts skip index maintenance; reactivating
    // them later builds each one in a single pass.
    for (const QString &index : indexes)
        db.executeScript(QStringLiteral("alter index %1 inactive;").arg(index));
    // Each script writes at most 5000 requisitions in one execute block.
    constexpr int kChunk = 5000;
    for (int from = 0; from < requisitions; from += kChunk) {
        const int to = std::min(requisitions, from + kChunk);
        db.executeScript(chunkScript(from, to, requisitions, people, exams, column(plans, 0), column(plans, 1),
                                     column(doctors, 0), column(doctors, 1)));
        // Since each chunk ends on a multiple of 5000, progress appears every 50000 requisitions
        // and once at the end.
        if (to % 50000 == 0 || to == requisitions) {
            progress << "  " << to << " of " << requisitions << " requisitions in " << clock.elapsed() / 1000 << " s\n";
            progress.flush();
        }
    }
    for (const QString &index : indexes)
        db.executeScript(QStringLiteral("alter index %1 active;").arg(index));
    progress << "  indexes built in " << clock.elapsed() / 1000 << " s\n";

    // Counters continue after the seeded numbers, as they would in the laboratory.
    db.exec(QStringLiteral("update posto set co_pacient = :n where co_posto = '001'"), {{QStringLiteral("n"), requisitions}});
    db.exec(QStringLiteral("update codigos set codlab = :n"), {{QStringLiteral("n"), people}});
    // The price table is only for the generation scripts and is dropped once they have run.
    db.executeScript(QStringLiteral("drop table seed_exame;"));
    // The first twenty active exams by code form the group named by benchGroup().
    const data::Rows twenty = db.query(QStringLiteral("select first 20 c_exame, nome from exame where ativo = 'S' order by c_exame"));
    db.exec(QStringLiteral("insert into grupos (grupo, descricao, codnet) values (:g, 'VINTE EXAMES', '0001')"),
            {{QStringLiteral("g"), benchGroup()}});
    for (int i = 0; i < twenty.size(); ++i)
        db.exec(QStringLiteral("insert into grupo (grupo, c_exame, descricao, codnet) values (:g, :e, :d, '0001')"),
                {{QStringLiteral("g"), benchGroup()},
                 {QStringLiteral("e"), twenty.value(i, 0)},
                 {QStringLiteral("d"), twenty.value(i, 1)}});
    // The constraints' indexes were made on empty tables: the optimiser must see them full.
    const data::Rows all = db.query(QStringLiteral(
        "select trim(rdb$index_name) from rdb$indices where rdb$relation_name in "
        "('PACIENTE', 'RESULTDIA', 'RESULT', 'CAIXA')"));
    // Recomputes the selectivity of every index on the four tables, constraint indexes included,
    // now that the tables are full.
    for (int i = 0; i < all.size(); ++i)
        db.executeScript(QStringLiteral("set statistics index %1;").arg(data::Rows::textOf(all.value(i, 0))));
    progress << "  " << requisitions << " requisitions seeded in " << clock.elapsed() / 1000 << " s, "
             << db.scalarInt(QStringLiteral("select count(*) from result")) << " result lines\n";
    progress.flush();
}

} // namespace bench
