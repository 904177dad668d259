-- SPDX-License-Identifier: MIT
-- The Neovim files under editors/nvim as a user installs them, in headless
-- Neovim: the file type, the ftplugin's options, the syntax file's groups
-- over the editor grammars' fixture, setup() with on_attach and
-- capabilities, and <C-x><C-o> completing from korvax-lsp.
-- Run: KORVAX_SOURCE=DIR KORVAX_LSP=PROGRAM nvim --headless -n -i NONE -u nvim_test.lua
local here = vim.fn.fnamemodify(debug.getinfo(1, 'S').source:sub(2), ':p:h')
local checks = dofile(here .. '/../support/nvim/checks.lua')
local check, finish = checks.check, checks.finish

local source = os.getenv('KORVAX_SOURCE')
vim.opt.runtimepath:prepend(source .. '/editors/nvim')
vim.cmd('filetype plugin on')
vim.cmd('syntax on')
vim.cmd('runtime! ftdetect/*.lua')

local attached = {}
local capabilities = vim.lsp.protocol.make_client_capabilities()
capabilities.experimental = { korvaxTest = true }
require('korvax').setup({
  cmd = { os.getenv('KORVAX_LSP') },
  capabilities = capabilities,
  on_attach = function(client, bufnr) table.insert(attached, { client = client, buf = bufnr }) end,
})

-- Colouring: the group at chosen places of the fixture (line, column from 1).
vim.cmd('edit ' .. source .. '/tests/editors/fixture.per')
local buf = vim.api.nvim_get_current_buf()
check(vim.bo.filetype == 'per', 'a .per file has the per file type')
check(vim.bo.commentstring == '; %s', 'commentstring, got ' .. vim.bo.commentstring)
check(vim.bo.omnifunc == 'v:lua.vim.lsp.omnifunc', 'omnifunc, got ' .. vim.bo.omnifunc)
vim.api.nvim_win_set_cursor(0, { 2, 12 })
check(vim.fn.expand('<cword>') == 'attack-size', 'a hyphenated name is one word, got ' .. vim.fn.expand('<cword>'))

local function group(line, col)
  return vim.fn.synIDattr(vim.fn.synID(line, col, 1), 'name')
end
local function column(line, text, nth)
  local at = 0
  for _ = 1, nth or 1 do at = vim.fn.getline(line):find(text, at + 1, true) end
  return at
end
local colours = {
  { 1, '; a fixture', 'perComment' },
  { 2, 'defconst', 'perCommand' },
  { 2, 'attack-size', 'perSymbol' },
  { 2, '12', 'perNumber' },
  { 4, '>', 'perOperator' },
  { 4, '-5', 'perNumber' },
  { 5, 'not', 'perLogic' },
  { 5, '==', 'perOperator' },
  { 6, '=>', 'perArrow' },
  { 7, '\\"hi', 'perEscape' },
  { 7, 'hi', 'perString' },
  { 9, '#', 'perDirective' },
  { 9, 'load-if-defined', 'perDirective' },
  { 9, 'DEATH-MATCH', 'perDefine' },
  { 10, 'load', 'perCommand' },
  { 12, 'load-random', 'perCommand' },
  { 14, '; trailing', 'perComment' },
  { 15, '$', 'perError' },
  { 15, '-5x', 'perSymbol' },
  { 15, '5-3', 'perSymbol' },
  { 15, '3', 'perSymbol' },
  { 16, 'elsewhere', 'perSymbol' },
  { 17, 'two', 'perString' },
  { 18, 'lines', 'perString' },
  { 18, ')', '' },
}
for _, c in ipairs(colours) do
  local col = column(c[1], c[2])
  local got = col and group(c[1], col) or 'nothing'
  check(got == c[3], string.format('line %d: %q is %q, expected %q', c[1], c[2], got, c[3]))
end

-- setup(): the server attached with the caller's capabilities and on_attach.
vim.wait(10000, function() return #attached > 0 end, 20)
check(#attached == 1 and attached[1].buf == buf, 'on_attach is called for the buffer')
check(attached[1] and attached[1].client.config.capabilities.experimental.korvaxTest == true,
      'the capabilities given are the client\'s')

-- <C-x><C-o> after "(tr" in a rule's actions: the server's actions.
vim.api.nvim_buf_set_lines(buf, -1, -1, false, { '(defrule (true) => (tr' })
vim.api.nvim_win_set_cursor(0, { vim.api.nvim_buf_line_count(buf), 0 })
-- The keys are typed once this script has run, as a user types them; a timer
-- then looks at the completion.
vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes('A<C-x><C-o>', true, false, true), 'n', false)
local waited = 0
local function completed()
  local items = vim.fn.complete_info({ 'items' }).items
  if #items == 0 and waited < 10000 then
    waited = waited + 50
    vim.defer_fn(completed, 50)
    return
  end
  local words = {}
  for _, item in ipairs(items) do words[item.word] = true end
  check(words['train'] and words['tribute-to-player'], '<C-x><C-o> offers the actions that begin so')
  check(not words['true'], '<C-x><C-o> offers no fact among actions')
  vim.cmd('stopinsert')
  for _, client in pairs(vim.lsp.get_active_clients()) do client.stop() end
  finish()
end
vim.defer_fn(completed, 50)
