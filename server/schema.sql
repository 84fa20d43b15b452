-- kelvanto-rankd storage. Applied at every start; every statement is idempotent.
-- The server sets journal_mode=WAL and synchronous=FULL on its connections.

CREATE TABLE IF NOT EXISTS players (
  id            INTEGER PRIMARY KEY,
  username      TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL,              -- argon2id string from crypto_pwhash_str
  player_name   TEXT NOT NULL,
  created_at    INTEGER NOT NULL            -- ms since the Unix epoch
);

-- Login keys are kept only as BLAKE2b hashes: a copied database does not log anyone in.
CREATE TABLE IF NOT EXISTS sessions (
  key_hash   BLOB PRIMARY KEY,
  player_id  INTEGER NOT NULL REFERENCES players(id),
  created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions(player_id, created_at);

CREATE TABLE IF NOT EXISTS boards (
  gameid     INTEGER NOT NULL,
  board_id   INTEGER NOT NULL,
  rank_type  INTEGER NOT NULL,
  players    INTEGER NOT NULL DEFAULT 0,    -- rows in scores for this board, kept in the same transaction
  created_at INTEGER NOT NULL,
  PRIMARY KEY (gameid, board_id)
) WITHOUT ROWID;

-- reached_seq orders equal scores: it grows with every improvement, so the first to reach a
-- score stays ahead.
CREATE TABLE IF NOT EXISTS scores (
  gameid      INTEGER NOT NULL,
  board_id    INTEGER NOT NULL,
  player_id   INTEGER NOT NULL REFERENCES players(id),
  score       REAL NOT NULL,
  reached_seq INTEGER NOT NULL,
  reached_at  INTEGER NOT NULL,
  PRIMARY KEY (gameid, board_id, player_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(gameid, board_id, score DESC, reached_seq);

CREATE TABLE IF NOT EXISTS saves (
  player_id  INTEGER NOT NULL REFERENCES players(id),
  gameid     INTEGER NOT NULL,
  slot       INTEGER NOT NULL,
  data       TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, gameid, slot)
) WITHOUT ROWID;

-- Achievements are defined by the operator (configuration lines "achievement = ...").
CREATE TABLE IF NOT EXISTS achievement_defs (
  gameid    INTEGER NOT NULL,
  aid       INTEGER NOT NULL,
  name      TEXT NOT NULL,
  max_point INTEGER NOT NULL,
  score     INTEGER NOT NULL,
  a_type    INTEGER NOT NULL,
  ex_data   TEXT NOT NULL,
  PRIMARY KEY (gameid, aid)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS achievements (
  player_id  INTEGER NOT NULL REFERENCES players(id),
  gameid     INTEGER NOT NULL,
  aid        INTEGER NOT NULL,
  point      INTEGER NOT NULL,
  value      TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (player_id, gameid, aid)
) WITHOUT ROWID;

-- Operator actions (console): who did what to whom, and why.
CREATE TABLE IF NOT EXISTS audit (
  id       INTEGER PRIMARY KEY,
  at_ms    INTEGER NOT NULL,
  operator TEXT NOT NULL,
  action   TEXT NOT NULL,
  target   TEXT NOT NULL,
  reason   TEXT NOT NULL
);

-- players.hidden (a ban that keeps the rows) is added by the server when missing: SQLite has no
-- ADD COLUMN IF NOT EXISTS.
PRAGMA user_version = 2;
