-- The application's database. Every field is text; the application creates no table.
-- Text comparison in queries goes through the KXNOCASE collation registered at connection time.
PRAGMA page_size = 4096;

CREATE TABLE Bancos (
    Codigo TEXT UNIQUE,
    Nome   TEXT,
    L1 TEXT, L2 TEXT, L3 TEXT, L4 TEXT, L5 TEXT,
    C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, C6 TEXT, C7 TEXT, C8 TEXT
);

CREATE TABLE Transferencia (
    Codigo TEXT UNIQUE,
    Nome   TEXT,
    L1 TEXT, L2 TEXT, L3 TEXT, L4 TEXT, L5 TEXT, L6 TEXT, L7 TEXT,
    C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, C6 TEXT, C7 TEXT
);

CREATE TABLE Cidade (
    Codigo TEXT UNIQUE,
    Nome   TEXT
);

CREATE TABLE Favorecido (
    Codigo TEXT UNIQUE,
    Nome   TEXT
);

CREATE TABLE Script (
    Codigo TEXT UNIQUE,
    Nome   TEXT,
    l1 TEXT, l2 TEXT, l3 TEXT, l4 TEXT, l5 TEXT, l6 TEXT, l7 TEXT, l8 TEXT,
    c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT, c10 TEXT, c11 TEXT
);

CREATE TABLE Log (
    Comentario  TEXT,
    Comentario1 TEXT,
    Comentario2 TEXT,
    StCancel    TEXT,
    Codigo      TEXT,
    Banco       TEXT,
    V_CH        TEXT,
    Favor       TEXT,
    Local       TEXT,
    Data        TEXT,
    "Index"     TEXT UNIQUE,
    NRCH        TEXT
);

-- Lets the start-up purge find old checks by walking the distinct dates alone.
CREATE INDEX LogData ON Log (Data);
