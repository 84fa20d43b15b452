-- kelvanto-rankd storage on PostgreSQL (store = postgres). Applied at every start, under an
-- advisory lock so servers starting together do not race; every statement is idempotent.
-- Run it by hand with: psql "$PG" -v ON_ERROR_STOP=1 -f server/pg_schema.sql

CREATE TABLE IF NOT EXISTS players (
  id            BIGSERIAL PRIMARY KEY,
  username      TEXT NOT NULL,
  password_hash TEXT NOT NULL,               -- argon2id string from crypto_pwhash_str
  player_name   TEXT NOT NULL,
  created_at    BIGINT NOT NULL              -- ms since the Unix epoch
);
-- A hidden (banned) player keeps every row but is on no board.
ALTER TABLE players ADD COLUMN IF NOT EXISTS hidden BOOLEAN NOT NULL DEFAULT false;
-- User names are e-mail shaped ASCII; they compare without case.
CREATE UNIQUE INDEX IF NOT EXISTS players_by_username ON players (lower(username));

-- Login keys are kept only as BLAKE2b hashes (hex): a copied database does not log anyone in.
CREATE TABLE IF NOT EXISTS sessions (
  key_hash   TEXT PRIMARY KEY,
  player_id  BIGINT NOT NULL REFERENCES players(id),
  created_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions (player_id, created_at);

-- The boards that have had an upload. Their counts live in board_counts (players and version
-- here are those of servers before it, moved there below).
CREATE TABLE IF NOT EXISTS boards (
  gameid     BIGINT NOT NULL,
  board_id   BIGINT NOT NULL,
  rank_type  BIGINT NOT NULL,
  players    BIGINT NOT NULL DEFAULT 0,
  version    BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  PRIMARY KEY (gameid, board_id)
);

-- A board's player count and version, in up to 16 rows (shards) whose sums are the board's: an
-- upload batch counts on one of them, so batches of several servers on one board do not wait
-- for each other's commits. Each shard's version grows with every change it counted; the Redis
-- index records the versions it shows, so a reader sees when it is behind.
CREATE TABLE IF NOT EXISTS board_counts (
  gameid   BIGINT NOT NULL,
  board_id BIGINT NOT NULL,
  shard    INTEGER NOT NULL,
  players  BIGINT NOT NULL,
  version  BIGINT NOT NULL,
  PRIMARY KEY (gameid, board_id, shard)
);
INSERT INTO board_counts AS c (gameid, board_id, shard, players, version)
  SELECT gameid, board_id, 0, players, version FROM boards WHERE players <> 0 OR version <> 0
  ON CONFLICT (gameid, board_id, shard) DO UPDATE SET players = c.players + excluded.players,
    version = c.version + excluded.version;
UPDATE boards SET players = 0, version = 0 WHERE players <> 0 OR version <> 0;

-- reached_seq orders equal scores: it grows with every improvement, so the first to reach a
-- score stays ahead.
CREATE SEQUENCE IF NOT EXISTS score_seq;
CREATE TABLE IF NOT EXISTS scores (
  gameid      BIGINT NOT NULL,
  board_id    BIGINT NOT NULL,
  player_id   BIGINT NOT NULL REFERENCES players(id),
  score       DOUBLE PRECISION NOT NULL,
  reached_seq BIGINT NOT NULL,
  reached_at  BIGINT NOT NULL,
  PRIMARY KEY (gameid, board_id, player_id)
);
-- The player's hidden flag, copied so rank counts need no join.
ALTER TABLE scores ADD COLUMN IF NOT EXISTS hidden BOOLEAN NOT NULL DEFAULT false;
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (gameid, board_id, score DESC, reached_seq) WHERE NOT hidden;

CREATE TABLE IF NOT EXISTS saves (
  player_id  BIGINT NOT NULL REFERENCES players(id),
  gameid     BIGINT NOT NULL,
  slot       BIGINT NOT NULL,
  data       BYTEA NOT NULL,                -- the client's text as sent (it may hold any character)
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, gameid, slot)
);

CREATE TABLE IF NOT EXISTS achievement_defs (
  gameid    BIGINT NOT NULL,
  aid       BIGINT NOT NULL,
  name      TEXT NOT NULL,
  max_point BIGINT NOT NULL,
  score     BIGINT NOT NULL,
  a_type    BIGINT NOT NULL,
  ex_data   TEXT NOT NULL,
  PRIMARY KEY (gameid, aid)
);

CREATE TABLE IF NOT EXISTS achievements (
  player_id  BIGINT NOT NULL REFERENCES players(id),
  gameid     BIGINT NOT NULL,
  aid        BIGINT NOT NULL,
  point      BIGINT NOT NULL,
  value      BYTEA NOT NULL,
  updated_at BIGINT NOT NULL,
  PRIMARY KEY (player_id, gameid, aid)
);

-- Limits shared by the servers. Unlogged: fast, and lost only in a PostgreSQL crash, which
-- unlocks everyone once. Login keys appear here only as their hashes.
CREATE UNLOGGED TABLE IF NOT EXISTS rate_buckets (
  name   TEXT PRIMARY KEY,
  tokens DOUBLE PRECISION NOT NULL,
  at_ms  BIGINT NOT NULL
);
CREATE UNLOGGED TABLE IF NOT EXISTS login_failures (
  name            TEXT PRIMARY KEY,              -- 'p:' player id or 'a:' address
  failures        INTEGER NOT NULL,
  last_ms         BIGINT NOT NULL,
  locked_until_ms BIGINT NOT NULL
);

-- Operator actions (console): who did what to whom, and why.
CREATE TABLE IF NOT EXISTS audit (
  id       BIGSERIAL PRIMARY KEY,
  at_ms    BIGINT NOT NULL,
  operator TEXT NOT NULL,
  action   TEXT NOT NULL,
  target   TEXT NOT NULL,
  reason   TEXT NOT NULL
);
