# Demo vendor catalogue (F8, code M at the stock cell): prints the list and waits for Enter.
cat <<'LIST'

  MIDLAND ENVELOPE & BOARD  -  demo catalogue        prices per 1000

  Item     Description                 Size        1 box    5 box   25 box
  ME-1001  #10 WOVE WHITE ENVELOPE     4.125x9.5   45.00    41.50    38.00
  ME-0901  #9 WOVE WHITE ENVELOPE      3.875x8.875 43.00    39.60    36.20
  MB-1012  10PT C1S BOARD              23 x 35    212.00   195.00   181.00
  MB-1228  12PT C1S BOARD              28 x 40    298.00   276.00   259.00

  Type the cost per 1000 press sheets into the stock cell, e.g. 45

LIST
printf '  Press Enter to return to the worksheet: '
read answer
