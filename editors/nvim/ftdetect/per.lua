-- SPDX-License-Identifier: MIT
-- Strategy scripts: *.per files have the "per" file type.
vim.cmd('autocmd BufRead,BufNewFile *.per setfiletype per')
