-- The sample database of the orders report: orders by region and month of
-- one year, with amounts that look random but are the same every time.
-- make_orders_db.sh turns this file into orders.sqlite.
CREATE TABLE regions (
  region TEXT PRIMARY KEY,
  manager TEXT NOT NULL
);
INSERT INTO regions VALUES
  ('North', 'Ann Berg'), ('South', 'Carlos Diaz'), ('East', 'Mei Lin'), ('West', 'Tom Grey');

CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  region TEXT NOT NULL REFERENCES regions(region),
  month DATE NOT NULL,        -- the first day of the order's month
  customer TEXT NOT NULL,
  amount REAL NOT NULL
);

-- Each region gets three to seven orders a month.
WITH RECURSIVE
  months(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM months WHERE m < 12),
  picks(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM picks WHERE n < 7),
  slots AS (
    SELECT r.region, m.m AS month, p.n AS n,
           (unicode(r.region) * 31 + m.m * 17) % 5 + 3 AS count
    FROM regions r, months m, picks p)
INSERT INTO orders (region, month, customer, amount)
SELECT region,
       printf('2024-%02d-01', month),
       'Customer ' || ((month * 13 + n * 7 + unicode(region)) % 40 + 1),
       round(((month * 7919 + n * 104729 + unicode(region) * 131) % 90000) / 100.0 + 50, 2)
FROM slots
WHERE n <= count
ORDER BY month, region, n;
