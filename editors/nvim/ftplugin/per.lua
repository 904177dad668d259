-- SPDX-License-Identifier: MIT
-- Strategy scripts: comments begin with ';', names run on over hyphens, and
-- <C-x><C-o> completes from the language server once it is attached.
if vim.b.did_ftplugin then
  return
end
vim.b.did_ftplugin = 1

vim.bo.commentstring = '; %s'
vim.bo.comments = ':;'
vim.opt_local.iskeyword:append('-')
vim.bo.omnifunc = 'v:lua.vim.lsp.omnifunc'
vim.b.undo_ftplugin = 'setlocal commentstring< comments< iskeyword< omnifunc<'
