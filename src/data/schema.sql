/*
  Kestrova database schema: every table, sequence, trigger and index of the
  laboratory database. Run it once, for example in isql, on an empty database
  created with default character set ISO8859_1; every text column takes that
  default character set.

  ID columns are identities the database fills; PROMISSORIA.ID is the note
  number the program assigns. No foreign keys: the program keeps the relations.
*/

/* ------------------------------------------------------------------------
   Alphabetical order of names
   ------------------------------------------------------------------------ */

/* Names are listed as a Portuguese reader expects them, accents and cedilla
   beside their plain letter (ÁCIDO FÓLICO among the A's, CÁLCIO before
   CREATININA) and letter case set aside. Tables listed by name keep the key
   beside the name, filled by a trigger, in NOME_ORDEM, indexed with ID so
   that a list pages in that order; searches and equality still compare the
   name itself, letter by letter. */
SET TERM ^ ;

CREATE FUNCTION ORDEM_ALFABETICA (TEXTO VARCHAR(250)) RETURNS VARCHAR(250)
AS
DECLARE VARIABLE T VARCHAR(250);
BEGIN
    T = UPPER(TEXTO);
    T = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(T, 'À', 'A'), 'Á', 'A'), 'Â', 'A'), 'Ã', 'A'), 'Ä', 'A'), 'Å', 'A');
    T = REPLACE(REPLACE(REPLACE(REPLACE(T, 'È', 'E'), 'É', 'E'), 'Ê', 'E'), 'Ë', 'E');
    T = REPLACE(REPLACE(REPLACE(REPLACE(T, 'Ì', 'I'), 'Í', 'I'), 'Î', 'I'), 'Ï', 'I');
    T = REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(T, 'Ò', 'O'), 'Ó', 'O'), 'Ô', 'O'), 'Õ', 'O'), 'Ö', 'O');
    T = REPLACE(REPLACE(REPLACE(REPLACE(T, 'Ù', 'U'), 'Ú', 'U'), 'Û', 'U'), 'Ü', 'U');
    T = REPLACE(REPLACE(REPLACE(T, 'Ç', 'C'), 'Ñ', 'N'), 'Ý', 'Y');
    RETURN T;
END^

SET TERM ; ^


/* ------------------------------------------------------------------------
   Requisitions and results
   ------------------------------------------------------------------------ */

CREATE TABLE PACIENTE (
    CODIGO_INT          VARCHAR(20) NOT NULL,
    PACIENTE            VARCHAR(15),
    C_PACIENTE          VARCHAR(10),
    LAB                 VARCHAR(10),
    D_CADASTRO          DATE,
    HORARIO             VARCHAR(5),
    D_ENTREGA           DATE,
    NOME                VARCHAR(50),
    NOME_ORDEM          VARCHAR(50),
    DATA_NASC           DATE,
    IDADE               VARCHAR(5),
    SEXO                VARCHAR(1),
    IDT                 VARCHAR(30),
    DT_ULTMEST          DATE,
    NU_TEMPGES          SMALLINT,
    PRIORIDADE          VARCHAR(2),
    RESPONSAVEL         VARCHAR(250),
    FONE                VARCHAR(15),
    FONE1               VARCHAR(15),
    FONE2               VARCHAR(15),
    ENDERECO            VARCHAR(150),
    BAIRRO              VARCHAR(80),
    CIDADE              VARCHAR(50),
    UF                  VARCHAR(2),
    CEP                 VARCHAR(15),
    EMAIL               VARCHAR(150),
    DIABETICO           VARCHAR(5),
    MEDICAMENTOS        VARCHAR(200),
    PSA                 VARCHAR(5),
    CRM                 VARCHAR(10),
    NO_MEDICO           VARCHAR(30),
    C_CONV              VARCHAR(3),
    D_CONV              VARCHAR(50),
    EMPRESA             VARCHAR(50),
    EMPRESA_COD         VARCHAR(10),
    NR_CARTEIRA         VARCHAR(20),
    TITULAR             VARCHAR(30),
    SUS                 VARCHAR(30),
    MATRICULA           VARCHAR(18),
    NO_USUARIO          VARCHAR(10),
    FATURADO            VARCHAR(1),
    PRECO               DOUBLE PRECISION,
    US                  DOUBLE PRECISION,
    T_EXAME             DOUBLE PRECISION,
    DESCONTO            DOUBLE PRECISION,
    ACRESC              DOUBLE PRECISION,
    SINAL               DOUBLE PRECISION,
    SALDO               DOUBLE PRECISION,
    PAGO                VARCHAR(10),
    ENTREGA             DOUBLE PRECISION,
    OBS                 BLOB SUB_TYPE TEXT,
    LANCADO             VARCHAR(1),
    IMPRESSO            VARCHAR(1),
    LIBERADO            VARCHAR(1),
    INTERNET            VARCHAR(5),
    SENHA               VARCHAR(20),
    LABNET              VARCHAR(30),
    CODNET              VARCHAR(20),
    TRANSP              VARCHAR(3),
    INTERFC             VARCHAR(1),
    LABPARDINI          VARCHAR(5),
    LABALVARO           VARCHAR(5),
    LABDB               VARCHAR(5),
    LABCAMILO           VARCHAR(5),
    ENVPARDINI          VARCHAR(5),
    ENVALVARO           VARCHAR(5),
    ENVDB               VARCHAR(5),
    ENVCAMILO           VARCHAR(5),
    TIPO                VARCHAR(20),
    ENTREGUE            VARCHAR(1),
    HORA_ENT            VARCHAR(4),
    CO_LOCENT           VARCHAR(3),
    CAPITAL             DOUBLE PRECISION,
    PREPARAR            VARCHAR(1),
    LANCA_NET           VARCHAR(1),
    DATA_EMISSAO        DATE,
    NR_GUIA             VARCHAR(20),
    DATA_AUTORIZACAO    DATE,
    AUTORIZACAO_SENHA   VARCHAR(20),
    DATA_VAL_SENHA      DATE,
    VALIDADE_CARTEIRA   DATE,
    PLANO               VARCHAR(50),
    NR_CNES             VARCHAR(20),
    CARATER_SOLICITACAO VARCHAR(20),
    CID10               VARCHAR(10),
    INDICACAO           VARCHAR(255),
    TIPO_ATENDIMENTO    VARCHAR(20),
    ACIDENTE            VARCHAR(20),
    TIPO_SAIDA          VARCHAR(20),
    TIPO_DOENCA         VARCHAR(1),
    TEMPO_DOENCA        VARCHAR(20),
    SOL_COD_OPERADORA   VARCHAR(30),
    TISS_PRONTO         VARCHAR(1),
    TIPO_DOC_SOLIC      VARCHAR(1),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_PACIENTE PRIMARY KEY (ID),
    CONSTRAINT UQ_PACIENTE_CODIGO_INT UNIQUE (CODIGO_INT)
);

SET TERM ^ ;

CREATE TRIGGER TRG_PACIENTE_NOME_ORDEM FOR PACIENTE
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    NEW.NOME_ORDEM = ORDEM_ALFABETICA(NEW.NOME);
END^

SET TERM ; ^

CREATE INDEX IX_PACIENTE_NOME_ORDEM ON PACIENTE (NOME_ORDEM, ID);
CREATE DESCENDING INDEX IX_PACIENTE_NOME_ORDEM_D ON PACIENTE (NOME_ORDEM, ID);

/* The requisition list reads by pages in the order of any of its columns, the row's
   ID breaking ties: each order has an index in both directions, so a page costs the
   same on the first day and after ten years of requisitions. */
CREATE INDEX IX_PACIENTE_LAB ON PACIENTE (LAB, ID);
CREATE DESCENDING INDEX IX_PACIENTE_LAB_D ON PACIENTE (LAB, ID);
CREATE INDEX IX_PACIENTE_PACIENTE ON PACIENTE (PACIENTE, ID);
CREATE DESCENDING INDEX IX_PACIENTE_PACIENTE_D ON PACIENTE (PACIENTE, ID);
CREATE INDEX IX_PACIENTE_CODIGO_INT ON PACIENTE (CODIGO_INT, ID);
CREATE DESCENDING INDEX IX_PACIENTE_CODIGO_INT_D ON PACIENTE (CODIGO_INT, ID);
CREATE INDEX IX_PACIENTE_NOME ON PACIENTE (NOME, ID);
CREATE DESCENDING INDEX IX_PACIENTE_NOME_D ON PACIENTE (NOME, ID);
CREATE INDEX IX_PACIENTE_D_CONV ON PACIENTE (D_CONV, ID);
CREATE DESCENDING INDEX IX_PACIENTE_D_CONV_D ON PACIENTE (D_CONV, ID);
CREATE INDEX IX_PACIENTE_D_CADASTRO ON PACIENTE (D_CADASTRO, ID);
CREATE DESCENDING INDEX IX_PACIENTE_D_CADASTRO_D ON PACIENTE (D_CADASTRO, ID);
CREATE INDEX IX_PACIENTE_PAGO ON PACIENTE (PAGO, ID);
CREATE DESCENDING INDEX IX_PACIENTE_PAGO_D ON PACIENTE (PAGO, ID);
CREATE INDEX IX_PACIENTE_D_ENTREGA ON PACIENTE (D_ENTREGA, ID);
CREATE DESCENDING INDEX IX_PACIENTE_D_ENTREGA_D ON PACIENTE (D_ENTREGA, ID);
CREATE INDEX IX_PACIENTE_TRANSP ON PACIENTE (TRANSP, ID);
CREATE DESCENDING INDEX IX_PACIENTE_TRANSP_D ON PACIENTE (TRANSP, ID);
CREATE INDEX IX_PACIENTE_ENVALVARO ON PACIENTE (ENVALVARO, ID);
CREATE DESCENDING INDEX IX_PACIENTE_ENVALVARO_D ON PACIENTE (ENVALVARO, ID);
CREATE INDEX IX_PACIENTE_ENVCAMILO ON PACIENTE (ENVCAMILO, ID);
CREATE DESCENDING INDEX IX_PACIENTE_ENVCAMILO_D ON PACIENTE (ENVCAMILO, ID);
CREATE INDEX IX_PACIENTE_ENVDB ON PACIENTE (ENVDB, ID);
CREATE DESCENDING INDEX IX_PACIENTE_ENVDB_D ON PACIENTE (ENVDB, ID);
CREATE INDEX IX_PACIENTE_ENVPARDINI ON PACIENTE (ENVPARDINI, ID);
CREATE DESCENDING INDEX IX_PACIENTE_ENVPARDINI_D ON PACIENTE (ENVPARDINI, ID);
/* The client lists also order by birth date. */
CREATE INDEX IX_PACIENTE_DATA_NASC ON PACIENTE (DATA_NASC, ID);
CREATE DESCENDING INDEX IX_PACIENTE_DATA_NASC_D ON PACIENTE (DATA_NASC, ID);
/* A plan with requisitions is not deleted: they are counted by plan. */
CREATE INDEX IX_PACIENTE_C_CONV ON PACIENTE (C_CONV);

CREATE TABLE RESULTDIA (
    CODIGO_INT          VARCHAR(20) NOT NULL,
    PACIENTE            VARCHAR(15),
    LAB                 VARCHAR(10),
    DATA                DATE,
    C_EXAME             VARCHAR(5),
    DESCRICAO           VARCHAR(80),
    C_SECAO             VARCHAR(10),
    C_CONV              VARCHAR(3),
    C_MEDICO            VARCHAR(20),
    VALOR               DOUBLE PRECISION,
    US                  DOUBLE PRECISION,
    TABELA              VARCHAR(20),
    TABTISS             VARCHAR(2),
    CODIGO_PROC         VARCHAR(15),
    QUANTIDADE          VARCHAR(2),
    QUANTIDADE_AUTORIZ  VARCHAR(2),
    DEP                 VARCHAR(1),
    CAMPO1              VARCHAR(50),
    CAMPO2              VARCHAR(50),
    CAMPO3              VARCHAR(50),
    CAMPO4              VARCHAR(50),
    NET                 VARCHAR(5),
    OBS                 BLOB SUB_TYPE TEXT,
    LONGO               BLOB SUB_TYPE TEXT,
    TRANSP              VARCHAR(3),
    INTERFC             VARCHAR(2),
    AMOSTRA             INTEGER,
    TUBO                VARCHAR(30),
    MATERIAL            VARCHAR(100),
    CURVA               VARCHAR(1),
    PARDINI             VARCHAR(5),
    ALVARO              VARCHAR(5),
    DB                  VARCHAR(5),
    CAMILO              VARCHAR(5),
    CODPARDINI          VARCHAR(15),
    CODALVARO           VARCHAR(15),
    CODDB               VARCHAR(15),
    CODCAMILO           VARCHAR(15),
    MATPARDINI          VARCHAR(15),
    MATALVARO           VARCHAR(15),
    MATDB               VARCHAR(15),
    MATCAMILO           VARCHAR(15),
    PESO                VARCHAR(20),
    ALTURA              VARCHAR(20),
    VOLUME              VARCHAR(20),
    TEMPOD              VARCHAR(20),
    MATERIALXML         VARCHAR(100),
    GESTACIONAL         VARCHAR(20),
    ALTERADO            VARCHAR(1),
    CONTROLE            INTEGER,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_RESULTDIA PRIMARY KEY (ID),
    CONSTRAINT UQ_RESULTDIA_EXAME UNIQUE (CODIGO_INT, C_EXAME)
);

CREATE INDEX IX_RESULTDIA_CODIGO_INT ON RESULTDIA (CODIGO_INT, CONTROLE);
/* A requisition's exams in the order they were ordered ("where codigo_int = ... order
   by id"): without it the server walks the whole table in key order to find them. */
CREATE INDEX IX_RESULTDIA_CODIGO_INT_ID ON RESULTDIA (CODIGO_INT, ID);
CREATE INDEX IX_RESULTDIA_DATA ON RESULTDIA (DATA);

CREATE TABLE RESULT (
    CODIGO_INT          VARCHAR(20) NOT NULL,
    PACIENTE            VARCHAR(15),
    LAB                 VARCHAR(10),
    DATA                DATE,
    C_EXAME             VARCHAR(5),
    CONTROLE            INTEGER,
    EXTENSO             VARCHAR(60),
    RESULTADO           VARCHAR(80),
    RESULTADO1          VARCHAR(80),
    UNIDADE             VARCHAR(10),
    TEXTO               VARCHAR(20),
    NORMAL              VARCHAR(120),
    LIM                 DOUBLE PRECISION,
    LSM                 DOUBLE PRECISION,
    APARECE             INTEGER,
    TIPO                VARCHAR(1),
    VARIAVEL            VARCHAR(65),
    FORMULA             VARCHAR(50),
    INTERFACE           VARCHAR(10),
    ALVARO              VARCHAR(20),
    CAMILO              VARCHAR(20),
    DB                  VARCHAR(20),
    PARDINI             VARCHAR(20),
    ORDEM               VARCHAR(1),
    NET                 VARCHAR(3),
    TRANSP              VARCHAR(3),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_RESULT PRIMARY KEY (ID)
);

CREATE INDEX IX_RESULT_EXAME ON RESULT (CODIGO_INT, C_EXAME, CONTROLE);
CREATE INDEX IX_RESULT_PACIENTE ON RESULT (PACIENTE, C_EXAME);

CREATE TABLE TEXTO (
    CODIGO_INT          VARCHAR(20) NOT NULL,
    C_EXAME             VARCHAR(5),
    LAB                 VARCHAR(10),
    C_PACIENTE          VARCHAR(6),
    CONTROLE            INTEGER,
    SEQUENC             VARCHAR(2),
    TEXTO               BLOB SUB_TYPE TEXT,
    DATA                DATE,
    TRANSP              VARCHAR(3),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_TEXTO PRIMARY KEY (ID)
);

CREATE INDEX IX_TEXTO_EXAME ON TEXTO (CODIGO_INT, C_EXAME);

CREATE TABLE ETIQUETA (
    CODIGO_INT          VARCHAR(20),
    PACIENTE            VARCHAR(20),
    NOME                VARCHAR(100),
    DATA                DATE,
    HORA                TIME,
    SECAO               VARCHAR(10),
    AMOSTRA             VARCHAR(20),
    DATANASC            VARCHAR(20)
);

CREATE TABLE RESULTADOINT (
    CODIGO_INT          VARCHAR(20),
    CO_POSTO            VARCHAR(3),
    AMOSTRA             VARCHAR(30),
    NRAMOSTRA           INTEGER,
    CODEXAME            VARCHAR(30),
    EXAME               VARCHAR(30),
    VALOR               VARCHAR(30),
    GRAVADO             VARCHAR(1),
    INTERFC             VARCHAR(20),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_RESULTADOINT PRIMARY KEY (ID)
);

CREATE TABLE SCAMILO (
    CODIGO_INT          VARCHAR(20),
    PACIENTE            VARCHAR(10),
    CEXAME              VARCHAR(10),
    LINHA               VARCHAR(5),
    METODO              VARCHAR(200),
    RESULTADO           VARCHAR(200)
);

CREATE TABLE PRIOR (
    ITEM                VARCHAR(2)
);

/* New ordered exams sort after the existing ones of the requisition. */
CREATE SEQUENCE SEQ_RESULTDIA_CONTROLE;

SET TERM ^ ;

CREATE TRIGGER TRG_RESULTDIA_CONTROLE FOR RESULTDIA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE NEXT_CONTROLE INTEGER;
DECLARE VARIABLE ABOVE_MAX INTEGER;
BEGIN
    IF (NEW.CONTROLE IS NULL) THEN
    BEGIN
        /* The sequence alone could fall behind rows copied in with their own
           values; jump it past the highest line of the requisition when it does. */
        NEXT_CONTROLE = NEXT VALUE FOR SEQ_RESULTDIA_CONTROLE;
        SELECT COALESCE(MAX(CONTROLE), 0) + 1 FROM RESULTDIA
            WHERE CODIGO_INT = NEW.CODIGO_INT INTO :ABOVE_MAX;
        IF (ABOVE_MAX > NEXT_CONTROLE) THEN
            NEXT_CONTROLE = GEN_ID(SEQ_RESULTDIA_CONTROLE, ABOVE_MAX - NEXT_CONTROLE);
        NEW.CONTROLE = NEXT_CONTROLE;
    END
END^

SET TERM ; ^

/* ------------------------------------------------------------------------
   Catalog and configuration
   ------------------------------------------------------------------------ */

CREATE TABLE EXAME (
    C_EXAME             VARCHAR(5),
    NOME                VARCHAR(35),
    NOME_ORDEM          VARCHAR(35),
    C_SECAO             VARCHAR(3),
    SEXO                VARCHAR(1),
    PRAZO               SMALLINT,
    IMPRESSAO           DOUBLE PRECISION,
    ATIVO               VARCHAR(1) DEFAULT 'S',
    TAB1                VARCHAR(10),
    TAB2                VARCHAR(10),
    TAB3                VARCHAR(10),
    TAB4                VARCHAR(10),
    TAB5                VARCHAR(10),
    TAB6                VARCHAR(10),
    TAB7                VARCHAR(10),
    TAB8                VARCHAR(10),
    TAB9                VARCHAR(10),
    TAB10               VARCHAR(10),
    TAB11               VARCHAR(10),
    TAB12               VARCHAR(10),
    TAB13               VARCHAR(10),
    TAB14               VARCHAR(10),
    TAB15               VARCHAR(10),
    CH1                 DOUBLE PRECISION,
    CH2                 DOUBLE PRECISION,
    CH3                 DOUBLE PRECISION,
    CH4                 DOUBLE PRECISION,
    CH5                 DOUBLE PRECISION,
    CH6                 DOUBLE PRECISION,
    CH7                 DOUBLE PRECISION,
    CH8                 DOUBLE PRECISION,
    CH9                 DOUBLE PRECISION,
    CH10                DOUBLE PRECISION,
    CH11                DOUBLE PRECISION,
    CH12                DOUBLE PRECISION,
    CH13                DOUBLE PRECISION,
    CH14                DOUBLE PRECISION,
    CH15                DOUBLE PRECISION,
    COD                 VARCHAR(11),
    COD1                VARCHAR(20),
    COD2                VARCHAR(20),
    COD3                VARCHAR(20),
    COD4                VARCHAR(20),
    COD5                VARCHAR(20),
    COD6                VARCHAR(20),
    COD7                VARCHAR(20),
    COD8                VARCHAR(20),
    COD9                VARCHAR(20),
    MATERIAL            VARCHAR(200),
    VOLUME              VARCHAR(200),
    JEJUM               BLOB SUB_TYPE TEXT,
    TUBO                VARCHAR(30),
    AMOSTRA             INTEGER,
    CURVA               VARCHAR(100),
    INTERFC             VARCHAR(2),
    LONGO               BLOB SUB_TYPE TEXT,
    RESULTADOS          SMALLINT,
    NET                 VARCHAR(3),
    PARDINI             VARCHAR(5),
    ALVARO              VARCHAR(5),
    DB                  VARCHAR(5),
    CAMILO              VARCHAR(5),
    CODPARDINI          VARCHAR(20),
    CODALVARO           VARCHAR(20),
    CODDB               VARCHAR(20),
    CODCAMILO           VARCHAR(20),
    DESCPARDINI         VARCHAR(150),
    DESCALVARO          VARCHAR(150),
    DESCDB              VARCHAR(150),
    DESCCAMILO          VARCHAR(150),
    MATPARDINI          VARCHAR(20),
    MATALVARO           VARCHAR(20),
    MATDB               VARCHAR(20),
    MATCAMILO           VARCHAR(20),
    CONSPARDINI         VARCHAR(100),
    CONSPALVARO         VARCHAR(100),
    CONSDB              VARCHAR(100),
    CONSCAMILO          VARCHAR(100),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_EXAME PRIMARY KEY (ID),
    CONSTRAINT UQ_EXAME_C_EXAME UNIQUE (C_EXAME)
);

SET TERM ^ ;

CREATE TRIGGER TRG_EXAME_NOME_ORDEM FOR EXAME
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    NEW.NOME_ORDEM = ORDEM_ALFABETICA(NEW.NOME);
END^

SET TERM ; ^

CREATE INDEX IX_EXAME_NOME_ORDEM ON EXAME (NOME_ORDEM, ID);

CREATE INDEX IX_EXAME_NOME ON EXAME (NOME);

CREATE TABLE DEFINE (
    C_EXAME             VARCHAR(5),
    CONTROLE            INTEGER,
    TEXTO               VARCHAR(20),
    DEFINE              VARCHAR(80),
    UNIDADE             VARCHAR(10),
    NORMAL              VARCHAR(120),
    LIM                 DOUBLE PRECISION,
    LSM                 DOUBLE PRECISION,
    APARECE             INTEGER,
    TIPO                VARCHAR(1),
    VARIAVEL            VARCHAR(65),
    FORMULA             VARCHAR(60),
    FORMA               INTEGER,
    INTERFACE           VARCHAR(10),
    ALVARO              VARCHAR(20),
    CAMILO              VARCHAR(20),
    DB                  VARCHAR(20),
    PARDINI             VARCHAR(20),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_DEFINE PRIMARY KEY (ID)
);

CREATE INDEX IX_DEFINE_EXAME ON DEFINE (C_EXAME, CONTROLE);

/* New report lines sort after the existing ones of the exam. */
CREATE SEQUENCE SEQ_DEFINE_CONTROLE;

SET TERM ^ ;

CREATE TRIGGER TRG_DEFINE_CONTROLE FOR DEFINE
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE NEXT_CONTROLE INTEGER;
DECLARE VARIABLE ABOVE_MAX INTEGER;
BEGIN
    IF (NEW.CONTROLE IS NULL) THEN
    BEGIN
        /* Lines loaded from the central catalog keep their own numbers, which
           the sequence may not have reached; jump it past them when needed. */
        NEXT_CONTROLE = NEXT VALUE FOR SEQ_DEFINE_CONTROLE;
        SELECT COALESCE(MAX(CONTROLE), 0) + 1 FROM DEFINE
            WHERE C_EXAME = NEW.C_EXAME INTO :ABOVE_MAX;
        IF (ABOVE_MAX > NEXT_CONTROLE) THEN
            NEXT_CONTROLE = GEN_ID(SEQ_DEFINE_CONTROLE, ABOVE_MAX - NEXT_CONTROLE);
        NEW.CONTROLE = NEXT_CONTROLE;
    END
END^

SET TERM ; ^

CREATE TABLE OBSERV (
    C_EXAME             VARCHAR(5),
    OBS                 BLOB SUB_TYPE TEXT,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_OBSERV PRIMARY KEY (ID)
);

CREATE INDEX IX_OBSERV_C_EXAME ON OBSERV (C_EXAME);

CREATE TABLE ABREV (
    C_EXAME             VARCHAR(5),
    C_ABREV             VARCHAR(5),
    DESCRICAO           VARCHAR(35),
    CONTROLE            INTEGER,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_ABREV PRIMARY KEY (ID)
);

CREATE INDEX IX_ABREV_C_EXAME ON ABREV (C_EXAME);

CREATE TABLE SECAO (
    C_SECAO             VARCHAR(3),
    DESCRICAO           VARCHAR(30)
);

CREATE TABLE MATERIAL (
    MATERIAL            VARCHAR(200)
);

CREATE TABLE TUBOS (
    CODIGO              VARCHAR(10),
    DESCRICAO           VARCHAR(100),
    CODNR               INTEGER,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_TUBOS PRIMARY KEY (ID)
);

CREATE TABLE GRUPOS (
    GRUPO               VARCHAR(50),
    DESCRICAO           VARCHAR(250),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_GRUPOS PRIMARY KEY (ID),
    CONSTRAINT UQ_GRUPOS_GRUPO UNIQUE (GRUPO)
);

CREATE TABLE GRUPO (
    GRUPO               VARCHAR(50),
    C_EXAME             VARCHAR(5),
    DESCRICAO           VARCHAR(250),
    COD                 INTEGER,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_GRUPO PRIMARY KEY (ID)
);

CREATE INDEX IX_GRUPO_GRUPO ON GRUPO (GRUPO, COD);

/* New group members sort after the existing ones of the group. */
CREATE SEQUENCE SEQ_GRUPO_COD;

SET TERM ^ ;

CREATE TRIGGER TRG_GRUPO_COD FOR GRUPO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE NEXT_COD INTEGER;
DECLARE VARIABLE ABOVE_MAX INTEGER;
BEGIN
    IF (NEW.COD IS NULL) THEN
    BEGIN
        /* Members loaded with their own positions may be ahead of the
           sequence; jump it past the highest position of the group when needed. */
        NEXT_COD = NEXT VALUE FOR SEQ_GRUPO_COD;
        SELECT COALESCE(MAX(COD), 0) + 1 FROM GRUPO
            WHERE GRUPO = NEW.GRUPO INTO :ABOVE_MAX;
        IF (ABOVE_MAX > NEXT_COD) THEN
            NEXT_COD = GEN_ID(SEQ_GRUPO_COD, ABOVE_MAX - NEXT_COD);
        NEW.COD = NEXT_COD;
    END
END^

SET TERM ; ^

CREATE TABLE CONVENIO (
    C_CONV              VARCHAR(3),
    NOME                VARCHAR(30),
    NOME_ORDEM          VARCHAR(30),
    RAZAO               VARCHAR(100),
    C_TAB               VARCHAR(8),
    V_US                DOUBLE PRECISION,
    FATURA              VARCHAR(1),
    TABELATISS          VARCHAR(2),
    TABELA_DESCRICAO    VARCHAR(50),
    CODIGO_OPERADORA    VARCHAR(20),
    REGISTRO_ANS        VARCHAR(10),
    CGI                 VARCHAR(20),
    INSCRICAO           VARCHAR(20),
    NO_ENDER            VARCHAR(38),
    NO_BAIRRO           VARCHAR(20),
    NO_CIDADE           VARCHAR(20),
    CO_UF               VARCHAR(2),
    CO_CEP              VARCHAR(12),
    VA_FAT              DOUBLE PRECISION,
    VA_DESC             DOUBLE PRECISION,
    VA_ULTFAT           DOUBLE PRECISION,
    DT_EMISS            DATE,
    BANCO               VARCHAR(25),
    AGENCIA             VARCHAR(10),
    CONTA               VARCHAR(15),
    NO_USUARIO          VARCHAR(10),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_CONVENIO PRIMARY KEY (ID),
    CONSTRAINT UQ_CONVENIO_C_CONV UNIQUE (C_CONV)
);

SET TERM ^ ;

CREATE TRIGGER TRG_CONVENIO_NOME_ORDEM FOR CONVENIO
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    NEW.NOME_ORDEM = ORDEM_ALFABETICA(NEW.NOME);
END^

SET TERM ; ^

CREATE INDEX IX_CONVENIO_NOME_ORDEM ON CONVENIO (NOME_ORDEM, ID);

CREATE INDEX IX_CONVENIO_NOME ON CONVENIO (NOME);

CREATE TABLE TABPRECO (
    C_TAB               VARCHAR(8),
    DESCRICAO           VARCHAR(30),
    TABTISS             VARCHAR(2),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_TABPRECO PRIMARY KEY (ID),
    CONSTRAINT UQ_TABPRECO_C_TAB UNIQUE (C_TAB)
);

CREATE TABLE CONTATO (
    C_CONV              VARCHAR(8),
    NOME                VARCHAR(50),
    FUNC                VARCHAR(30),
    SETOR               VARCHAR(30),
    TEL1                VARCHAR(15),
    TEL2                VARCHAR(15),
    TEL3                VARCHAR(15),
    E_MAIL              VARCHAR(150),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_CONTATO PRIMARY KEY (ID)
);

CREATE INDEX IX_CONTATO_C_CONV ON CONTATO (C_CONV);

CREATE TABLE MEDICO (
    C_MEDI              VARCHAR(15),
    NOME                VARCHAR(30),
    NOME_ORDEM          VARCHAR(30),
    CONSELHO_NOME       VARCHAR(50),
    CONSELHO_UF         VARCHAR(2),
    SENHA               VARCHAR(20),
    LANCA_NET           VARCHAR(1),
    NO_ENDER            VARCHAR(60),
    CIDADE              VARCHAR(40),
    ESTADO              VARCHAR(2),
    CO_CEP              VARCHAR(10),
    NO_FONE             VARCHAR(15),
    NO_FONE1            VARCHAR(15),
    NO_FONE2            VARCHAR(15),
    EMAIL               VARCHAR(150),
    HOMEPAGE            VARCHAR(150),
    NO_CONTA            VARCHAR(14),
    CODIGO_CBOS         VARCHAR(20),
    COD_OPERADORA       VARCHAR(20),
    TIPO_SOLIC          VARCHAR(25),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_MEDICO PRIMARY KEY (ID),
    CONSTRAINT UQ_MEDICO_C_MEDI UNIQUE (C_MEDI)
);

SET TERM ^ ;

CREATE TRIGGER TRG_MEDICO_NOME_ORDEM FOR MEDICO
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    NEW.NOME_ORDEM = ORDEM_ALFABETICA(NEW.NOME);
END^

SET TERM ; ^

CREATE INDEX IX_MEDICO_NOME_ORDEM ON MEDICO (NOME_ORDEM, ID);

CREATE INDEX IX_MEDICO_NOME ON MEDICO (NOME);

CREATE TABLE TB_CONSELHO_PROF (
    CD_CONSELHO_PROF    VARCHAR(10),
    DS_CONSELHO_PROF    VARCHAR(70)
);

CREATE TABLE EMPRESA (
    CODIGO              VARCHAR(10),
    NOME                VARCHAR(150),
    NOME_ORDEM          VARCHAR(150),
    ENDERECO            VARCHAR(150),
    TELEFONE            VARCHAR(50),
    OBS                 BLOB SUB_TYPE 0,
    SENHA               VARCHAR(10),
    LANCA_NET           VARCHAR(1),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_EMPRESA PRIMARY KEY (ID),
    CONSTRAINT UQ_EMPRESA_CODIGO UNIQUE (CODIGO)
);

SET TERM ^ ;

CREATE TRIGGER TRG_EMPRESA_NOME_ORDEM FOR EMPRESA
ACTIVE BEFORE INSERT OR UPDATE POSITION 1
AS
BEGIN
    NEW.NOME_ORDEM = ORDEM_ALFABETICA(NEW.NOME);
END^

SET TERM ; ^

CREATE INDEX IX_EMPRESA_NOME_ORDEM ON EMPRESA (NOME_ORDEM, ID);

CREATE INDEX IX_EMPRESA_NOME ON EMPRESA (NOME);

CREATE TABLE POSTO (
    CO_POSTO            VARCHAR(3),
    NO_POSTO            VARCHAR(20),
    CO_PACIENT          DOUBLE PRECISION,
    CODPOSTO            INTEGER,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_POSTO PRIMARY KEY (ID),
    CONSTRAINT UQ_POSTO_CO_POSTO UNIQUE (CO_POSTO)
);

CREATE TABLE CODIGOS (
    CODLAB              INTEGER,
    ORCAM               INTEGER,
    EMPRESA             INTEGER,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_CODIGOS PRIMARY KEY (ID)
);

CREATE TABLE LABORATO (
    TITULO1             VARCHAR(50),
    TITULO2             VARCHAR(100),
    ENDERECO            VARCHAR(100),
    TELEFONE            VARCHAR(100),
    LABNET              VARCHAR(30),
    CODNET              VARCHAR(20),
    SITE                VARCHAR(200),
    CNES                VARCHAR(20),
    CNPJ                VARCHAR(20),
    CNPJ_TISS           VARCHAR(25),
    IBGE                VARCHAR(20),
    TIPO_LOGRA          VARCHAR(20),
    LOGRADOURO          VARCHAR(70),
    NUMERO_LOGRA        VARCHAR(20),
    COMPLEMENTO         VARCHAR(20),
    MUNICIPIO           VARCHAR(50),
    UF                  VARCHAR(2),
    CEP                 VARCHAR(10),
    LICENCA             VARCHAR(150),
    ESTACAO             VARCHAR(30),
    RESP1               VARCHAR(50),
    RESP2               VARCHAR(50),
    RESP3               VARCHAR(50),
    RESP4               VARCHAR(50),
    RESP5               VARCHAR(50),
    RESP6               VARCHAR(50),
    CRF1                VARCHAR(15),
    CRF2                VARCHAR(15),
    CRF3                VARCHAR(15),
    CRF4                VARCHAR(15),
    CRF5                VARCHAR(15),
    CRF6                VARCHAR(15),
    FRASE               BLOB SUB_TYPE TEXT,
    USAR_LOGOMARCA      VARCHAR(1),
    USAR_ASSINATURA     VARCHAR(1),
    CABECALHO           VARCHAR(1),
    LOGOMARCA           VARCHAR(200),
    ASSINATURA          VARCHAR(200),
    RELATORIOS          VARCHAR(250),
    BACKUP              VARCHAR(100),
    ORDEM               VARCHAR(20),
    IMPRESSORA          VARCHAR(30),
    INTERNET_CAMINHO    VARCHAR(250),
    INTERNET_BANCO      VARCHAR(20),
    INTERNET_USUARIO    VARCHAR(30),
    INTERNET_SENHA      VARCHAR(30),
    EMAIL               VARCHAR(200),
    EMAILLOGIN          VARCHAR(200),
    EMAILSENHA          VARCHAR(30),
    SMTP                VARCHAR(150),
    SMTPPORTA           VARCHAR(10),
    TIMEOUT             VARCHAR(5),
    ASSUNTOLAUDO        VARCHAR(150),
    ALVARO              VARCHAR(20),
    SENHAALVARO         VARCHAR(30),
    PARDINI             VARCHAR(10),
    DB                  VARCHAR(20),
    SENHADB             VARCHAR(30),
    CAMILO              VARCHAR(30),
    SENHACAMILO         VARCHAR(30),
    NOME_LAB            VARCHAR(70),
    HOME                VARCHAR(200),
    TAM_CAB             DOUBLE PRECISION,
    TAM_ROD             DOUBLE PRECISION,
    ET_LAG              VARCHAR(8),
    ET_ALT              VARCHAR(8),
    ET_QUANT            NUMERIC(4,1),
    USAR_TISS           VARCHAR(1),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_LABORATO PRIMARY KEY (ID)
);

/* SENHA holds a salted hash of the password, never the password itself. */
CREATE TABLE SENHAS (
    USUARIO             VARCHAR(25),
    SENHA               VARCHAR(200),
    NOME                VARCHAR(250),
    NIVEL               VARCHAR(1),
    CADASTRO            VARCHAR(1),
    RESULTADO           VARCHAR(1),
    EXAMES              VARCHAR(1),
    PROFISSIONAIS       VARCHAR(1),
    CONVENIO            VARCHAR(1),
    CAIXA               VARCHAR(1),
    MAPAS               VARCHAR(1),
    CONFIGURACAO        VARCHAR(1),
    ORCAMENTO           VARCHAR(1),
    FATURAMENTO         VARCHAR(1),
    INTERNET            VARCHAR(1),
    POSTOS              VARCHAR(1),
    SENHAS              VARCHAR(1),
    TISS                VARCHAR(1),
    LOGS                VARCHAR(1),
    EXCLUIR_CAIXA       VARCHAR(1),
    LIB_RESULTADO       VARCHAR(1),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_SENHAS PRIMARY KEY (ID),
    CONSTRAINT UQ_SENHAS_USUARIO UNIQUE (USUARIO)
);

CREATE TABLE LOGS (
    DATA                DATE,
    HORA                TIME,
    USUARIO             VARCHAR(50),
    ATIVIDADE           VARCHAR(50),
    PACIENTE            VARCHAR(200),
    CODINT              VARCHAR(20),
    OBS                 BLOB SUB_TYPE 0,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_LOGS PRIMARY KEY (ID)
);

CREATE INDEX IX_LOGS_DATA ON LOGS (DATA);
/* The log screen pages a period newest first; a title click on the date reads it oldest first. */
CREATE DESCENDING INDEX IX_LOGS_DATA_HORA_ID_D ON LOGS (DATA, HORA, ID);
CREATE INDEX IX_LOGS_DATA_HORA_ID ON LOGS (DATA, HORA, ID);

CREATE TABLE ASSINATURA (
    DESCRICAO           VARCHAR(40),
    ARQUIVO             VARCHAR(200),
    ATIVO               VARCHAR(1),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_ASSINATURA PRIMARY KEY (ID)
);

/* ------------------------------------------------------------------------
   Front office and stock
   ------------------------------------------------------------------------ */

CREATE TABLE CAIXA (
    DATA                DATE,
    DOC                 VARCHAR(30),
    HISTORICO           VARCHAR(200),
    CREDITO             DOUBLE PRECISION,
    DEBITO              DOUBLE PRECISION,
    FORMA               VARCHAR(3),
    DATA_PRE            DATE,
    FATURADO            VARCHAR(1),
    SALDO               DOUBLE PRECISION,
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_CAIXA PRIMARY KEY (ID)
);

CREATE INDEX IX_CAIXA_DATA ON CAIXA (DATA);
/* The cash book lists a period by day and document, a page at a time, both ways. */
CREATE INDEX IX_CAIXA_DATA_DOC_ID ON CAIXA (DATA, DOC, ID);
CREATE DESCENDING INDEX IX_CAIXA_DATA_DOC_ID_D ON CAIXA (DATA, DOC, ID);
CREATE INDEX IX_CAIXA_DOC ON CAIXA (DOC);
/* A requisition's entries are found by its code regardless of letter case. */
CREATE INDEX IX_CAIXA_DOC_UPPER ON CAIXA COMPUTED BY (UPPER(DOC));

CREATE TABLE PROMISSORIA (
    ID                  INTEGER NOT NULL,
    CODIGOINT           VARCHAR(20),
    PACIENTE            VARCHAR(30),
    NOME                VARCHAR(150),
    EMITENTE            VARCHAR(150),
    CPF                 VARCHAR(15),
    ENDERECO            VARCHAR(150),
    CIDADEUF            VARCHAR(50),
    VALOR               VARCHAR(50),
    VALOREXTENSO        VARCHAR(150),
    VENCIMENTO          DATE,
    VENCIMENTOEXTENSO   VARCHAR(150),
    DATA                VARCHAR(15),
    DATAEXTENSO         VARCHAR(150),
    PARA                VARCHAR(100),
    PARACNPJ            VARCHAR(50),
    CONSTRAINT PK_PROMISSORIA PRIMARY KEY (ID)
);

/* The next note's number is the highest one plus one. */
CREATE DESCENDING INDEX IX_PROMISSORIA_ID_D ON PROMISSORIA (ID);

CREATE TABLE AGENDA (
    DATA_AGENDA         DATE,
    PACIENTE            VARCHAR(15),
    NOME                VARCHAR(50),
    DATA_NASC           DATE,
    IDADE               VARCHAR(10),
    SEXO                VARCHAR(1),
    RESPONSAVEL         VARCHAR(200),
    FONE                VARCHAR(15),
    FONE1               VARCHAR(15),
    FONE2               VARCHAR(15),
    ENDERECO            VARCHAR(200),
    BAIRRO              VARCHAR(50),
    CIDADE              VARCHAR(50),
    UF                  VARCHAR(2),
    CEP                 VARCHAR(10),
    EMAIL               VARCHAR(200),
    IDT                 VARCHAR(20),
    C_CONV              VARCHAR(3),
    EXAMES              VARCHAR(200),
    LAB                 VARCHAR(10),
    NO_USUARIO          VARCHAR(10),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_AGENDA PRIMARY KEY (ID)
);

CREATE INDEX IX_AGENDA_DATA_AGENDA ON AGENDA (DATA_AGENDA, NOME);
/* The appointment list pages by date and is searched by name. */
CREATE INDEX IX_AGENDA_DATA_AGENDA_ID ON AGENDA (DATA_AGENDA, ID);
CREATE DESCENDING INDEX IX_AGENDA_DATA_AGENDA_ID_D ON AGENDA (DATA_AGENDA, ID);
CREATE INDEX IX_AGENDA_NOME ON AGENDA (NOME, ID);
CREATE DESCENDING INDEX IX_AGENDA_NOME_D ON AGENDA (NOME, ID);

CREATE TABLE PACORCAM (
    C_PACIENTE          DOUBLE PRECISION,
    NOME                VARCHAR(30),
    CONV                VARCHAR(3),
    PRECO               DOUBLE PRECISION,
    DESCONTO            DOUBLE PRECISION,
    SINAL               DOUBLE PRECISION,
    SALDO               DOUBLE PRECISION,
    ENTREGA             DOUBLE PRECISION,
    D_CADASTRO          DATE,
    NO_USUARIO          VARCHAR(10),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_PACORCAM PRIMARY KEY (ID)
);

CREATE INDEX IX_PACORCAM_C_PACIENTE ON PACORCAM (C_PACIENTE);
/* The quote list pages by name. */
CREATE INDEX IX_PACORCAM_NOME ON PACORCAM (NOME, ID);
CREATE DESCENDING INDEX IX_PACORCAM_NOME_D ON PACORCAM (NOME, ID);

CREATE TABLE ORCAM (
    C_PACIENTE          DOUBLE PRECISION,
    CODIGO              INTEGER,
    NOME                VARCHAR(30),
    C_EXAME             VARCHAR(5),
    DESCRICAO           VARCHAR(80),
    VALOR               DOUBLE PRECISION
);

CREATE INDEX IX_ORCAM_C_PACIENTE ON ORCAM (C_PACIENTE, CODIGO);

/* Quote lines have no ID, and a quote may list the same exam twice: the line
   number CODIGO, filled here when the program leaves it empty, tells them apart. */
SET TERM ^ ;

CREATE TRIGGER TRG_ORCAM_CODIGO FOR ORCAM
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CODIGO IS NULL) THEN
        SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM ORCAM
            WHERE C_PACIENTE = NEW.C_PACIENTE INTO NEW.CODIGO;
END^

SET TERM ; ^

CREATE TABLE ESTOQUE (
    COD_PRODUTO         INTEGER,
    PRODUTO             VARCHAR(200),
    CATEGORIA           VARCHAR(50),
    UNIDADE             VARCHAR(10),
    ESTOQUE             DOUBLE PRECISION,
    ESTOQUE_MIN         DOUBLE PRECISION,
    ULTIMO_PRECO        DOUBLE PRECISION,
    LOTE                VARCHAR(10),
    VALIDADE            DATE,
    CODBARRA            VARCHAR(20),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_ESTOQUE PRIMARY KEY (ID)
);

CREATE INDEX IX_ESTOQUE_COD_PRODUTO ON ESTOQUE (COD_PRODUTO);

CREATE TABLE ESTOQUE_ENTRADA (
    CODIGO              INTEGER NOT NULL,
    DATA                DATE,
    COD_PRODUTO         INTEGER,
    PRODUTO             VARCHAR(200),
    COD_FORNECEDOR      INTEGER,
    FORNECEDOR          VARCHAR(200),
    LOTE                VARCHAR(10),
    VALIDADE            DATE,
    QUANT               DOUBLE PRECISION,
    PRECO_UNIT          DOUBLE PRECISION,
    CODBARRA            VARCHAR(20),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_ESTOQUE_ENTRADA PRIMARY KEY (ID)
);

CREATE INDEX IX_ESTOQUE_ENTRADA_DATA ON ESTOQUE_ENTRADA (DATA);
CREATE INDEX IX_ESTOQUE_ENTRADA_PRODUTO ON ESTOQUE_ENTRADA (COD_PRODUTO, LOTE);

/* A receipt is numbered by its own ID, which exists only once the row is
   inserted; CODIGO is required, so an insert without it takes the new ID. */
SET TERM ^ ;

CREATE TRIGGER TRG_ESTOQUE_ENTRADA_CODIGO FOR ESTOQUE_ENTRADA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.CODIGO IS NULL) THEN
        NEW.CODIGO = NEW.ID;
END^

SET TERM ; ^

CREATE TABLE SAIDA_EST (
    CODIGO              INTEGER,
    DATA                DATE,
    COD_PRODUTO         INTEGER,
    PRODUTO             VARCHAR(200),
    LOTE                VARCHAR(10),
    VALIDADE            DATE,
    QUANT               DOUBLE PRECISION,
    DESTINO             VARCHAR(100),
    USUARIO             VARCHAR(30),
    CODBARRA            VARCHAR(20),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_SAIDA_EST PRIMARY KEY (ID)
);

CREATE INDEX IX_SAIDA_EST_DATA ON SAIDA_EST (DATA);

CREATE TABLE FORNECEDOR (
    COD_FORNECEDOR      INTEGER,
    NOME                VARCHAR(200),
    ENDERECO            VARCHAR(200),
    BAIRRO              VARCHAR(100),
    CIDADE              VARCHAR(100),
    UF                  VARCHAR(2),
    CEP                 VARCHAR(20),
    CONTATO             VARCHAR(100),
    EMAIL               VARCHAR(150),
    TEL                 VARCHAR(20),
    CEL                 VARCHAR(20),
    HOME                VARCHAR(200),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_FORNECEDOR PRIMARY KEY (ID)
);

CREATE TABLE CATEGORIA (
    DESCRICAO           VARCHAR(50),
    CODNET              VARCHAR(4),
    ID                  INTEGER GENERATED BY DEFAULT AS IDENTITY NOT NULL,
    CONSTRAINT PK_CATEGORIA PRIMARY KEY (ID)
);

CREATE TABLE LOTES (
    LOTE                INTEGER
);
