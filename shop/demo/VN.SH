# Demo vendor catalogue (F8, code N at the stock cell): prints the list and waits for Enter.
cat <<'LIST'

  NORTHERN PAPER CO.  -  demo catalogue              prices per 1000 sheets

  Item     Description                 Size        1 ctn    4 ctn   16 ctn
  NP-2011  20# BOND WHITE              17 x 22     28.50    26.22    24.22
  NP-2411  24# BOND WHITE              17 x 22     34.10    31.40    29.05
  NP-7035  70# OFFSET WHITE            23 x 35     96.80    89.10    82.35
  NP-8035  80# GLOSS TEXT              23 x 35    118.40   109.00   100.60
  NP-6535  65# COVER WHITE             23 x 35    131.75   121.20   112.00

  Type the cost per 1000 press sheets into the stock cell, e.g. 96.80

LIST
printf '  Press Enter to return to the worksheet: '
read answer
